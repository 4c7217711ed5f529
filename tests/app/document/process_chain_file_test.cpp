#include <gmock/gmock.h>

#include <string>
#include <vector>

#include "app/shell/main_app.h"
#include "support/picture/dib_image.h"
#include "support/picture/lead_image.h"
#include "support/picture/process_chain_file.h"
#include "tests/kit/app/program_test.h"

namespace kep {
namespace {

using testing::ElementsAre;

class ProcessChainFile : public ProgramTest {
protected:
    static CLeadImage& Image() { return App().StillImage().GetImage(); }

    /// The chain's name, comment, and each operation with its value.
    static std::vector<std::string> Described(int number) {
        const CProcess& chain = Image().GetProcess(number);
        std::vector<std::string> lines{chain.m_name, chain.m_comment};
        for (int n = 0; n < chain.GetCount(); ++n) {
            const ProcessEntry& entry = chain.GetAt(n);
            lines.push_back(std::to_string(static_cast<int>(entry.kind)) + " " +
                            std::to_string(entry.value));
        }
        return lines;
    }
};

TEST_F(ProcessChainFile, TheChainsAndTheCurrentOneComeBackInTheNextSession) {
    Start({.model = 30});
    CProcess& chain = Image().GetProcess(3);
    chain.m_name = "Dark parts";
    chain.m_comment = "raise, then sharpen";
    ASSERT_TRUE(chain.Add({ProcessKind::Brightness, 40}));
    ASSERT_TRUE(chain.Add({ProcessKind::GammaCorrect, 180.5}));
    ASSERT_TRUE(chain.Add({ProcessKind::Sharpen, 25}));
    ASSERT_TRUE(Image().GetProcess(10).Add({ProcessKind::Median, 5}));
    Image().SetProcessNo(3);
    const std::vector<std::string> third = Described(3);
    const std::vector<std::string> tenth = Described(10);

    Restart();
    EXPECT_EQ(Image().GetProcessNo(), 3);
    EXPECT_EQ(Described(3), third);
    EXPECT_EQ(Described(10), tenth);
    EXPECT_THAT(Described(1), ElementsAre("", ""));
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
    EXPECT_THAT(Described(1), ElementsAre("Burrs", "", "9 50.000000"));
}

}  // namespace
}  // namespace kep
