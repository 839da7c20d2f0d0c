// Names are code page 437 bytes: shown as UTF-8 by list, the outcome line and export, with
// every control byte escaped so that a name can never drive the terminal; in list --json as
// Unicode strings (read here by a real JSON parser) with their bytes beside them; export's
// --name matched as typed. (The conversions themselves: tests/common/dos_text_test.cpp.)
#include <gtest/gtest.h>

#include <fstream>

#include "tests/support/launcher_process.h"

namespace
{

namespace fs = std::filesystem;

class PrintedNames : public e2e::LauncherTest
{
  protected:
    fs::path Appmgr() const { return drive / "_DAT" / "APPMGR.DAT"; }
};

TEST_F(PrintedNames, ListShowsUtf8AndJsonParsesToTheNamesAndTheirBytes)
{
    // Slot 0 a letter of the code page, 1 an escape sequence, 2 a quote and a backslash and
    // no icon, 3 a name of all 15 characters, 4 no name.
    WriteAppmgr(e2e::AppmgrBytes({{"Caf\x82 &Bar", 2, 2},
                                  {"\x1B[2J&Red", 3, 3},
                                  {"Q\"\\", 36, 36},
                                  {"Fifteen chars!!", 4, 4},
                                  {"", 1, 1}},
                                 {}));
    e2e::RunResult list = Run({"list", Appmgr().string()});
    ASSERT_EQ(list.status, 0) << list.stdErr;
    EXPECT_NE(list.stdOut.find(" 0  Café [B]ar   "), std::string::npos) << list.stdOut;
    EXPECT_NE(list.stdOut.find(" 1  \\x1B[2J[R]ed"), std::string::npos) << list.stdOut;
    EXPECT_EQ(list.stdOut.find('\x1B'), std::string::npos) << "no escape byte reaches the terminal";

    std::string python = e2e::FindInPath("python3");
    if (python.empty())
        GTEST_SKIP() << "no python3 to parse the JSON with";
    e2e::RunResult json = Run({"list", Appmgr().string(), "--json"});
    ASSERT_EQ(json.status, 0) << json.stdErr;
    std::ofstream(root / "list.json") << json.stdOut;
    const char* check = R"(
import json, sys
whole = json.load(open(sys.argv[1], encoding="utf-8"))
if not isinstance(whole, list) or len(whole) != 1:
    sys.exit("not an array of one document: " + repr(type(whole)))
d = whole[0]
a = d["applications"]
want = [
    (a[0]["name"], "Caf\u00e9 &Bar"), (a[0]["name_bytes"], "436166822026426172"),
    (a[0]["shown"], "Caf\u00e9 Bar"), (a[0]["hot_letter"], "B"),
    (a[1]["name"], "\x1b[2J&Red"), (a[2]["name"], 'Q"\\'), (a[2]["hot_letter"], None),
    (a[2]["icon"]["source"], "none"), (a[2]["icon"]["why_none"], "no built-in icon 36"),
    (a[0]["icon"]["why_none"], None), (a[0]["icon"]["shown_as"], None),
    (a[3]["name"], "Fifteen chars!!"), (a[4]["name"], ""), (a[4]["name_bytes"], ""),
    (a[0]["program"], ""), (a[0]["word4"], 0), (d["head"], 0), (d["count"], 5),
    (len(a), 5),
]
bad = [(got, expected) for got, expected in want if got != expected]
sys.exit(repr(bad) if bad else 0)
)";
    e2e::RunResult parsed = e2e::RunProgram(python, {"-c", check, (root / "list.json").string()});
    EXPECT_EQ(parsed.status, 0) << parsed.stdErr << json.stdOut;
}

TEST_F(PrintedNames, ExportEscapesSkippedNamesAndMatchesNamesAsTyped)
{
    WriteAppmgr(e2e::AppmgrBytes({{"Caf\x82", 2, 2}, {"\x1B[2JGone", 36, 36}}, {}));
    const fs::path out = root / "out";
    e2e::RunResult all = Run({"export", Appmgr().string(), "-o", out.string()});
    EXPECT_EQ(all.status, 0) << all.stdErr;
    EXPECT_NE(all.stdErr.find("glyfkeep export: skipped 1 \\x1B[2JGone: no built-in icon 36"),
              std::string::npos)
        << all.stdErr;
    EXPECT_EQ(all.stdErr.find('\x1B'), std::string::npos);

    e2e::RunResult byName = Run({"export", Appmgr().string(), "-o", (root / "one").string(),
                                 "--name", "Café", "--format", "icn"});
    EXPECT_EQ(byName.status, 0) << byName.stdErr;
    EXPECT_EQ(testsupport::ReadFileBytes(root / "one" / "00-Caf.icn").size(), 200u);

    e2e::RunResult none =
        Run({"export", Appmgr().string(), "-o", (root / "none").string(), "--name", "Nobody\x1B"});
    EXPECT_EQ(none.status, 1);
    EXPECT_NE(none.stdErr.find("no application named \"Nobody\\x1B\""), std::string::npos)
        << none.stdErr;
    EXPECT_FALSE(fs::exists(root / "none")) << "a refused export leaves no folder it made";
}

TEST_F(PrintedNames, TheOutcomeLineNamesTheApplicationEscaped)
{
    const struct {
        std::string name;
        std::string shown;
    } cases[] = {
        {"Fifteen chars!!", "Fifteen chars!!"}, // the whole field, no terminator in it
        {"", "(no name)"},
        {"\x1B]0;owned\x07&X", "\\x1B]0;owned\\x07X"},
        {"Caf\x82", "Café"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.shown);
        WriteAppmgr(e2e::AppmgrBytes({{c.name, 2, 2}}, {}));
        RemoveSavedIcon();
        e2e::RunResult run = RunOnDrive("Enter Enter");
        EXPECT_EQ(run.status, 0) << run.stdErr;
        EXPECT_NE(run.stdErr.find("glyfkeep: saved the icon of " + c.shown + " to "),
                  std::string::npos)
            << run.stdErr;
        EXPECT_EQ(run.stdErr.find('\x1B'), std::string::npos);
    }
}

} // namespace
