// The family decision from the identification reply, and the messages of the reader's problems.
#include "device/family.h"

#include <optional>
#include <string>

#include <gtest/gtest.h>

#include "device/reporter.h"

namespace device {
namespace {

// For "#R_A0052", zero-based index 7 holds the '2' that selects Kel2030. A '0', some other
// character, or a reply too short to reach that index gives Kel20. Only "#R_A003.51" gives no
// family, while "#R_A003.5", one character shorter, is still Kel20.
TEST(Family, MarkAtPositionsSevenOnDecides) {
    struct Case {
        std::string reply;
        std::optional<Family> family;
    };
    const Case cases[] = {
        {"#R_A0052V315", Family::Kel2030}, {"#R_A0052", Family::Kel2030},
        {"#R_A0050V315", Family::Kel20},   {"#R_A005", Family::Kel20},  // too short for any mark
        {"#R_A", Family::Kel20},           {"#R_A00 52", Family::Kel20},
        {"#R_A003.51", std::nullopt},      {"#R_A003.5", Family::Kel20},
    };
    for (const Case& c : cases)
        EXPECT_EQ(IdentifiedFamily(c.reply), c.family) << c.reply;
}

// The two families map to the flags 1 and 0.
TEST(Family, FlagKeepsItsValues) {
    EXPECT_EQ(FamilyFlagOf(Family::Kel2030), 1);
    EXPECT_EQ(FamilyFlagOf(Family::Kel20), 0);
}

// The reply must begin with "#R_A". A different letter, a missing '#', or an empty reply is
// rejected.
TEST(Family, IdentificationReplyEchoesTheCommand) {
    EXPECT_TRUE(IsIdentificationReply("#R_A0052"));
    EXPECT_TRUE(IsIdentificationReply("#R_A"));
    EXPECT_FALSE(IsIdentificationReply("#R_B0052"));
    EXPECT_FALSE(IsIdentificationReply("R_A0052"));
    EXPECT_FALSE(IsIdentificationReply(""));
}

// ReportFor maps each Problem to a beep flag and a message. Only PortNotOpened beeps and uses the
// passed text, with an empty title. Only WrongType has the Critical icon. Every message has the Ok
// button alone.
TEST(Reporter, EachProblemHasItsMessage) {
    struct Case {
        Problem problem;
        bool beep;
        const char* text;
        const char* title;
        core::Icon icon;
    };
    const Case cases[] = {
        {Problem::PortNotOpened, true, "Port in use.", "", core::Icon::None},
        {Problem::NoReply, false, "COMMUNICATION ERROR !!", "ERROR", core::Icon::None},
        {Problem::IdentificationFailed, false, "COMMUNICATION ERROR !", "ERROR", core::Icon::None},
        {Problem::WrongType, false, "Wrong Dosimeter Type, Remove Dosimeter !", "ERROR",
         core::Icon::Critical},
    };
    for (const Case& c : cases) {
        // The same port text is passed in every case, so the expected texts show which problems
        // ignore it.
        const Report r = ReportFor(c.problem, "Port in use.");
        EXPECT_EQ(r.beep, c.beep) << c.text;
        EXPECT_EQ(r.message.text, c.text);
        EXPECT_EQ(r.message.title, c.title);
        EXPECT_EQ(r.message.icon, c.icon);
        EXPECT_EQ(r.message.buttons, core::Buttons::Ok);
    }
}

}  // namespace
}  // namespace device
