#include <gmock/gmock.h>

#include <string>
#include <vector>

#include "app/shell/main_app.h"
#include "platform/archive/archive.h"
#include "support/picture/dib_image.h"
#include "support/picture/lead_image.h"
#include "support/picture/processing.h"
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

    /// Version 1: the current chain, then chains 1 to 10, of which only the first has anything:
    /// so many sharpenings.
    static std::string FileWithFirstChain(std::uint16_t operations) {
        Archive ar = Archive::ForStoring();
        ar.Exchange<std::uint16_t>(1);
        ar.Exchange<std::int32_t>(7);
        ar.Exchange<std::string>("Burrs");
        ar.Exchange<std::string>("for the cast parts");
        ar.Exchange<std::uint16_t>(operations);
        for (std::uint16_t n = 0; n < operations; ++n) {
            ar.Exchange<std::uint16_t>(9);
            ar.Exchange<double>(50.0 + n);
        }
        for (int chain = 2; chain <= 10; ++chain) {
            ar.Exchange<std::string>("");
            ar.Exchange<std::string>("");
            ar.Exchange<std::uint16_t>(0);
        }
        return {ar.Stored().begin(), ar.Stored().end()};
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

TEST_F(ProcessChainFile, AHandWrittenFileLoadsAndADamagedOneChangesNothing) {
    home.Write("Settings/process.pst", FileWithFirstChain(2));
    Start({.model = 30});
    EXPECT_EQ(Image().GetProcessNo(), 7);
    EXPECT_THAT(Described(1),
                ElementsAre("Burrs", "for the cast parts", "9 50.000000", "9 51.000000"));
    Exit();

    // More operations than a chain holds, and a file cut short, are both refused whole.
    for (const std::string& damaged :
         {FileWithFirstChain(static_cast<std::uint16_t>(CProcess::kCapacity + 1)),
          FileWithFirstChain(2).substr(0, 30)}) {
        home.Write("Settings/process.pst", damaged);
        Restart();
        EXPECT_EQ(Image().GetProcessNo(), 1);
        EXPECT_THAT(Described(1), ElementsAre("", ""));
        EXPECT_EQ(Image().GetProcess(1).GetCount(), 0);
        Exit();
    }
}

}  // namespace
}  // namespace kep
