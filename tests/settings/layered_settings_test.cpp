// The administrator's layers over the user's remembered choices, as memory stores: policy over user
// over machine over the built-in default, key by key; what is enforced; what a save leaves.

#include "settings/layered_settings.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "settings/remembered_choices.h"
#include "support/memory_store.h"

namespace velior {
namespace {

using test::MemoryStore;
using Values = test::StoredValues;

// An absolute path on either platform (a drive on Windows, "/" on Linux).
std::string Absolute(const char* name)
{
    // u8string gives the path in UTF-8 whatever encoding the platform uses for paths, and the
    // return copies it byte for byte into a plain string. Nothing creates the folder named here,
    // so the tests count on a journal folder being accepted without being there.
    const std::u8string path = (std::filesystem::temp_directory_path() / name).u8string();
    return {path.begin(), path.end()};
}

// The three stores are declared before layered because members are built in declaration order and
// layered is made from them. It goes on reading these same stores, so a test may change
// layers.machine.values afterwards and see the change through layered.
struct Layers {
    MemoryStore policy;
    MemoryStore user;
    MemoryStore machine;
    LayeredSettings layered{policy, user, machine};

    Layers(Values p, Values u, Values m) : policy(std::move(p)), user(std::move(u)), machine(std::move(m)) {}
};

struct Chosen {
    std::string port;
    std::uint32_t speed;
    int number;
    EcrModel model;
    LogoPlacement placement;
    Halftone halftone;
    std::string journalFolder;
};

Chosen Read(SettingsStore& store)
{
    // COM1 is missing from the ports present, which keeps two fallbacks apart: with nothing stored
    // the port is COM1, while a well-formed port that is not present gives way to COM2, the first
    // in the list.
    const LineSettings line = LoadLine(store, {"COM2", "COM4"});
    const LogoChoices logo = RememberedChoices::Load(store).logo;
    return {line.port, line.speed, line.ecr.Value(), logo.model, logo.placement, logo.halftone,
            LoadJournalFolder(store)};
}

TEST(LayeredSettingsTest, PolicyOverUserOverMachineOverDefault)
{
    // Policy and machine share model B and placement 3, but the user's layer between them differs
    // from both in each key, so a value taken from a neighbouring layer shows up.
    const Values policy{{"Port", "COM9"},   {"Speed", 19200},      {"EcrNumber", 7},
                        {"Model", "B"},     {"Placement", 3},      {"Halftone", "atkinson"},
                        {"JournalFolder", Absolute("policy")}};
    const Values user{{"Port", "COM4"},   {"Speed", 9600},       {"EcrNumber", 5},
                      {"Model", "A"},     {"Placement", 2},      {"Halftone", "ordered"},
                      {"JournalFolder", Absolute("mine")}};
    const Values machine{{"Port", "COM2"},   {"Speed", 57600},  {"EcrNumber", 3},
                         {"Model", "B"},     {"Placement", 3},  {"Halftone", "fs"},
                         {"JournalFolder", Absolute("machine")}};
    // Values that fail their key's check: each falls through to the next layer.
    const Values damaged{{"Port", "COM100"}, {"Speed", 1234},   {"EcrNumber", 100},
                         {"Model", "C"},     {"Placement", 0},  {"Halftone", "blur"},
                         {"JournalFolder", "relative/path"}};
    // The types are swapped here: numbers where text belongs and text where a number belongs. Some
    // would be good values if converted, such as "19200" for the speed, so these rows also fail if
    // a layer converts a value instead of passing over it.
    const Values wrongTypes{{"Port", 2}, {"Speed", "19200"}, {"EcrNumber", "07"}, {"Model", 2},
                            {"Placement", "3"}, {"Halftone", 1}, {"JournalFolder", 1}};
    const Chosen ofPolicy{"COM9", 19200, 7, EcrModel::QS480B, LogoPlacement::AFTER_ADVERTISING, Halftone::ATKINSON,
                          Absolute("policy")};
    const Chosen ofUser{"COM4", 9600, 5, EcrModel::QS480A, LogoPlacement::AFTER_HEADER, Halftone::ORDERED,
                        Absolute("mine")};
    const Chosen ofMachine{"COM2", 57600, 3, EcrModel::QS480B, LogoPlacement::AFTER_ADVERTISING, Halftone::FLOYD_STEINBERG,
                           Absolute("machine")};
    const Chosen byDefault{"COM1", 4800, 1, kDefaultModel, kDefaultPlacement, Halftone::NONE, ""};
    struct Case {
        const char* name;
        Values policy, user, machine;
        Chosen chosen;
    };
    // The last two rows differ in where COM9 comes from. It is not among the ports present, yet it
    // is kept when the policy sets it and gives way to COM2 when the machine's layer does. The
    // other keys are missing there and take their defaults.
    const std::vector<Case> cases = {
        {"all three: the policy", policy, user, machine, ofPolicy},
        {"no policy: the user's", {}, user, machine, ofUser},
        {"no policy, nothing remembered: the machine's", {}, {}, machine, ofMachine},
        {"nothing anywhere: the defaults", {}, {}, {}, byDefault},
        {"a damaged policy: the user's", damaged, user, machine, ofUser},
        {"policy of the wrong types: the user's", wrongTypes, user, machine, ofUser},
        {"damaged user's values: the machine's", {}, damaged, machine, ofMachine},
        {"damaged everywhere: the defaults", damaged, damaged, damaged, byDefault},
        {"an enforced port not present stays", {{"Port", "COM9"}}, {}, {}, {"COM9", 4800, 1, kDefaultModel,
                                                                            kDefaultPlacement, Halftone::NONE, ""}},
        {"a machine's port not present: the first present", {}, {}, {{"Port", "COM9"}},
         {"COM2", 4800, 1, kDefaultModel, kDefaultPlacement, Halftone::NONE, ""}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Layers layers(c.policy, c.user, c.machine);
        const Chosen got = Read(layers.layered);
        // The fields are compared one at a time, so a failure names the key that came from the
        // wrong layer.
        EXPECT_EQ(got.port, c.chosen.port);
        EXPECT_EQ(got.speed, c.chosen.speed);
        EXPECT_EQ(got.number, c.chosen.number);
        EXPECT_EQ(got.model, c.chosen.model);
        EXPECT_EQ(got.placement, c.chosen.placement);
        EXPECT_EQ(got.halftone, c.chosen.halftone);
        EXPECT_EQ(got.journalFolder, c.chosen.journalFolder);
    }
}

TEST(LayeredSettingsTest, EnforcedValuesAreLockedAndNeverStoredOver)
{
    // Two of the four policy entries take effect, Speed and Model. COM100 fails the port's check,
    // and KeepProportions is a good value under a key that a policy cannot set.
    Layers layers({{"Speed", 19200}, {"Model", "B"}, {"Port", "COM100"}, {"KeepProportions", 1}},
                  {{"Speed", 9600}, {"Model", "A"}}, {});
    // A damaged policy value enforces nothing; only the keys an administrator may set are ever enforced.
    EXPECT_EQ(Locked(layers.layered), (LockedChoices{.speed = true, .model = true}));
    EXPECT_FALSE(layers.layered.Enforced("KeepProportions"));
    EXPECT_FALSE(RememberedChoices::Load(layers.layered).logo.keepProportions);

    // The line carries 38400 against the enforced 19200, so the save has to leave out the speed
    // and still write the port and the number.
    SaveLine(layers.layered, {"COM3", 38400, *EcrNumber::OfValue(4)});
    LogoChoices logo;
    logo.model = EcrModel::QS480A;
    logo.keepProportions = true;
    SaveLogoChoices(layers.layered, logo);
    // The user's own values under enforced keys stay as they were, for the day the policy goes.
    EXPECT_EQ(layers.user.values.at("Speed"), test::Stored(9600));
    EXPECT_EQ(layers.user.values.at("Model"), test::Stored("A"));
    EXPECT_EQ(layers.user.values.at("Port"), test::Stored("COM3"));
    EXPECT_EQ(layers.user.values.at("EcrNumber"), test::Stored(4));
    EXPECT_EQ(layers.user.values.at("KeepProportions"), test::Stored(1));
    // The user's store still holds 9600 here, so 19200 shows that the policy also wins when the
    // line is read back.
    EXPECT_EQ(LoadLine(layers.layered, {"COM3"}).speed, 19200u);
}

TEST(LayeredSettingsTest, ASaveThatRepeatsTheMachinesDefaultLeavesItADefault)
{
    // Model and Halftone are set by the machine alone, while Placement is in both layers, the
    // user's 2 over the machine's 3.
    Layers layers({}, {{"Placement", 2}}, {{"Model", "B"}, {"Halftone", "fs"}, {"Placement", 3}});
    LogoChoices logo = RememberedChoices::Load(layers.layered).logo;
    ASSERT_EQ(logo.model, EcrModel::QS480B);
    logo.negative = true;  // the user changes one thing; the window saves them all
    // B and "fs" equal what the machine's layer already gives and the user has stored neither, so
    // they are not written. Writing them would fix today's defaults as the user's own, and a later
    // change by the administrator would no longer reach this user.
    SaveLogoChoices(layers.layered, logo);
    EXPECT_FALSE(layers.user.values.contains("Model"));
    EXPECT_FALSE(layers.user.values.contains("Halftone"));
    EXPECT_EQ(layers.user.values.at("Placement"), test::Stored(2));  // the user's own stays theirs
    EXPECT_EQ(layers.user.values.at("Negative"), test::Stored(1));

    // The administrator changes the default later: it reaches this user.
    layers.machine.values["Model"] = std::string("A");
    EXPECT_EQ(RememberedChoices::Load(layers.layered).logo.model, EcrModel::QS480A);
    // A choice of the user's that differs from the default is theirs from then on.
    logo.halftone = Halftone::ORDERED;
    // The machine's halftone is "fs", so "ordered" differs from the default and is written this
    // time.
    SaveLogoChoices(layers.layered, logo);
    EXPECT_EQ(layers.user.values.at("Halftone"), test::Stored("ordered"));
}

}  // namespace
}  // namespace velior
