#include <gtest/gtest.h>

#include "app/shell/main_app.h"
#include "support/picture/dib_image.h"
#include "support/picture/lead_image.h"
#include "support/picture/process_chain_file.h"
#include "tests/kit/app/program_test.h"

namespace kep {
namespace {

// What the file holds is the chain file's own; here, that the working image's chains go into it
// as a session ends and come out of it as the next one starts.
class ProcessChainFile : public ProgramTest {
protected:
    static CLeadImage& Image() { return App().StillImage().GetImage(); }
};

TEST_F(ProcessChainFile, TheChainsAndTheCurrentOneComeBackInTheNextSession) {
    Start({.model = 30});
    CProcess& chain = Image().GetProcess(3);
    chain.m_name = "Dark parts";
    chain.m_comment = "raise, then sharpen";
    ASSERT_TRUE(chain.Add({ProcessKind::Brightness, 40}));
    ASSERT_TRUE(chain.Add({ProcessKind::Sharpen, 25}));
    ASSERT_TRUE(Image().GetProcess(10).Add({ProcessKind::Median, 5}));
    Image().SetProcessNo(3);

    Restart();
    EXPECT_EQ(Image().GetProcessNo(), 3);
    const CProcess& third = Image().GetProcess(3);
    EXPECT_EQ(third.m_name, "Dark parts");
    EXPECT_EQ(third.m_comment, "raise, then sharpen");
    ASSERT_EQ(third.GetCount(), 2);
    EXPECT_EQ(third.GetAt(1).kind, ProcessKind::Sharpen);
    EXPECT_EQ(third.GetAt(1).value, 25);
    ASSERT_EQ(Image().GetProcess(10).GetCount(), 1);
    EXPECT_EQ(Image().GetProcess(10).GetAt(0).kind, ProcessKind::Median);
    EXPECT_EQ(Image().GetProcess(1).GetCount(), 0);
    EXPECT_EQ(Image().GetProcess(0).GetCount(), kProcessKinds) << "the defaults stay";
}

TEST_F(ProcessChainFile, TheChainsAreReadFromTheSettingsFolderAtStart) {
    ProcessChains chains;
    chains.Get(1).m_name = "Burrs";
    ASSERT_TRUE(chains.Get(1).Add({ProcessKind::Sharpen, 50}));
    chains.SetCurrent(7);
    home.Write("Settings/process.pst", "");
    ASSERT_TRUE(SaveProcessChains(home / "Settings/process.pst", chains));

    Start({.model = 30});
    EXPECT_EQ(Image().GetProcessNo(), 7);
    EXPECT_EQ(Image().GetProcess(1).m_name, "Burrs");
    EXPECT_EQ(Image().GetProcess(1).GetCount(), 1);
}

}  // namespace
}  // namespace kep
