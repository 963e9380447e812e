/*
 * Checks the error records by raising real exceptions, logging them to a file in a temporary user
 * folder and reading that file back. Small parsers take the head line and the stack lines apart,
 * and one helper outside the namespace supplies a throw at a known line. A throw leaves a stack
 * capture for its thread and logging uses it up, so the test that throws without logging takes the
 * capture itself. Later tests cover the fatal error box, exceptions inside the main loop and the
 * stopwatch report.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <stdexcept>
#include <thread>

#include "apptest_support.h"
#include "framework/errorlog.h"
#include "framework/messagebox.h"

namespace {

// Binary mode keeps "\r\n" as written, which the comparisons rely on. A file that can't be opened
// gives an empty string.
std::string readFile(const std::filesystem::path& p) {
  std::ifstream f(p, std::ios::binary);
  std::stringstream s;
  s << f.rdbuf();
  return s.str();
}

// An empty string fails, so a missing number doesn't pass as all digits.
bool allOf(const std::string& s, const char* chars) {
  return !s.empty() && s.find_first_not_of(chars) == std::string::npos;
}

// "ERROR IN <name> dd.mm.yyyy hh:mm:ss <tick> <62 dashes>"
bool headLineOk(const std::string& line) {
  std::istringstream in(line);
  // Fields are split at white space; a field missing from the line stays empty and fails its check
  // below.
  std::string error, inWord, name, date, time, tick, dashes, rest;
  in >> error >> inWord >> name >> date >> time >> tick >> dashes;
  // The length is tested before the indexing, so a short field can't be read past its end.
  const bool dateOk = date.size() == 10 && date[2] == '.' && date[5] == '.';
  const bool timeOk = time.size() == 8 && time[2] == ':' && time[5] == ':';
  // The last condition fails the line when an eighth word follows the dashes.
  return error == "ERROR" && inWord == "IN" && !name.empty() && dateOk && timeOk &&
         allOf(tick, "0123456789") && dashes == std::string(62, '-') && !(in >> rest);
}

// "call stack - n : Module <file> Routine <routine> Line <n> Find error: XXXXXXXX":
// the line number of the first such line for the routine, 0 when there is none.
int stackLine(const std::string& log, const std::string& file, const std::string& routine) {
  // Searching on from p + 1 visits each stack line in turn until one matches completely.
  for (size_t p = log.find("call stack - "); p != std::string::npos; p = log.find("call stack - ", p + 1)) {
    // On a last line without a line end, find gives npos and the huge count makes substr take the
    // rest of the log.
    const std::string line = log.substr(p, log.find("\r\n", p) - p);
    const std::string head = " : Module " + file + " Routine " + routine + " Line ";
    const size_t r = line.find(head);
    // 21 is the 13 characters of " Find error: " plus 8 hex digits; shorter lines are skipped
    // because the subtractions below would wrap around.
    if (r == std::string::npos || line.size() < 21) continue;
    const std::string hex = line.substr(line.size() - 8);
    if (!allOf(hex, "0123456789ABCDEF") || line.compare(line.size() - 21, 13, " Find error: ") != 0) continue;
    // The number is what lies between head and tail: in a line of 84 characters whose head ends at
    // 60, 84 - 21 - 60 = 3 digits.
    const std::string number = line.substr(r + head.size(), line.size() - 21 - r - head.size());
    if (allOf(number, "0123456789")) return std::stoi(number);
  }
  return 0;
}
}  // namespace

// The offset counts the function head and the throw, so a line inserted between here and the throw
// makes the line checks fail.
constexpr int kRaiseLine = __LINE__ + 2;  // the throw below
// noinline keeps a stack frame of its own for the routine. It stands outside the unnamed namespace
// so that its symbol reads "ktTestRaiseRangeError(int)" without a prefix.
__attribute__((noinline)) void ktTestRaiseRangeError(int i) {
  if (i > 0) throw std::out_of_range("index 7 outside 1..5");
}

namespace {

TEST(ErrorLog, RecordLayoutWithSymbolisedStack) {
  TempUserData user;
  const auto path = user.dir() / "errors.txt";
  SetErrorLogFile(path.string());
  ASSERT_TRUE(std::filesystem::exists(path));  // created empty
  EXPECT_EQ(std::filesystem::file_size(path), 0u);

  std::string userText;
  try {
    ktTestRaiseRangeError(1);
  } catch (...) {
    ASSERT_TRUE(LogCurrentException("", userText));
  }
  const std::string log = readFile(path);
  // Head: two line ends, "ERROR IN ", name, date, time, tick, 62 dashes.
  ASSERT_EQ(log.rfind("\r\n\r\nERROR IN ", 0), 0u) << log;
  // The search starts at 4 to step over the two leading line ends, which would otherwise be found
  // at once.
  const size_t headEnd = log.find("\r\n", 4);
  EXPECT_TRUE(headLineOk(log.substr(4, headEnd - 4))) << log;
  const std::string body =
      "\r\n\r\nType: std::out_of_range\r\nMessage: index 7 outside 1..5\r\nError address: Module ";
  EXPECT_EQ(log.compare(headEnd, body.size(), body), 0) << log;
  // The stack line of the throwing routine names its source file and the
  // line of the throw, with its offset in hex; so does the error address.
  EXPECT_EQ(stackLine(log, "errorlog_test.cpp", "ktTestRaiseRangeError(int)"), kRaiseLine) << log;
  // The calling frame must lie further down the file than the throw; a frame that isn't found
  // gives 0 and fails too.
  EXPECT_GT(stackLine(log, "errorlog_test.cpp", "(anonymous namespace)::ErrorLog_RecordLayoutWithSymbolisedStack_Test::TestBody()"), kRaiseLine) << log;
  const size_t addr = log.find("Error address: ");
  const std::string addressLine = log.substr(addr, log.find("\r\n", addr) - addr);
  EXPECT_NE(addressLine.find("Module errorlog_test.cpp Routine ktTestRaiseRangeError(int) Line " +
                             std::to_string(kRaiseLine) + " Find error: "),
            std::string::npos)
      << addressLine;
  EXPECT_EQ(log.substr(log.size() - 4), "\r\n\r\n");
  // The user's text starts at the type, without the head line, and names the log file without its
  // folder.
  EXPECT_EQ(userText.rfind("Type: std::out_of_range\r\nMessage: index 7 outside 1..5\r\n", 0), 0u);
  EXPECT_NE(userText.find("\r\n\r\nDebug information written to errors.txt"), std::string::npos);
}

TEST(ErrorLog, AdditionalTextIgnoredKindsAndRecreatedFile) {
  TempUserData user;
  const auto path = user.dir() / "errors.txt";
  SetErrorLogFile(path.string());
  std::string userText;
  // An empty capture has no address, so the record must leave out the "Error address" line.
  LogError("EDemo", "m", "more text", kt::StackCapture{}, userText);
  std::string log = readFile(path);
  EXPECT_NE(log.find("Message: m\r\nAdditional: \r\nmore text\r\n\r\n"), std::string::npos) << log;
  EXPECT_NE(userText.find("Debug information written to errors.txt"), std::string::npos);
  EXPECT_EQ(log.find("Error address"), std::string::npos);

  // Failed system calls and socket errors are neither logged nor shown.
  std::filesystem::remove(path);
  for (int kind = 0; kind < 2; ++kind) {
    try {
      if (kind == 0) throw EOSError("call failed");
      throw ESocketError("reset");
    } catch (...) {
      EXPECT_FALSE(LogCurrentException("", userText));
    }
  }
  // userText still held the text of the first record, so this also shows that an ignored error
  // clears it.
  EXPECT_TRUE(userText.empty());
  EXPECT_FALSE(std::filesystem::exists(path));
  // A deleted log is created again by the next record.
  LogError("EDemo", "again", "", kt::StackCapture{}, userText);
  EXPECT_NE(readFile(path).find("Message: again"), std::string::npos);
}

// If the first capture were left over, the second record would show the wrong routine.
TEST(ErrorLog, TwoErrorsEachGetTheirOwnStack) {
  TempUserData user;
  SetErrorLogFile((user.dir() / "errors.txt").string());
  std::string first, second;
  try {
    ktTestRaiseRangeError(1);
  } catch (...) {
    LogCurrentException("", first);
  }
  EXPECT_FALSE(kt::threadCapture().present);  // consumed
  try {
    throw std::runtime_error("second");
  } catch (...) {
    LogCurrentException("", second);
  }
  const std::string log = readFile(user.dir() / "errors.txt");
  // What follows the second message includes the second stack, so the first routine may appear
  // only before this point.
  const size_t split = log.find("Message: second");
  ASSERT_NE(split, std::string::npos);
  EXPECT_NE(log.substr(0, split).find("ktTestRaiseRangeError"), std::string::npos);
  EXPECT_EQ(log.substr(split).find("ktTestRaiseRangeError"), std::string::npos);
}

TEST(ErrorLog, AddressTexts) {
  EXPECT_EQ(AddressText(0), "");
  EXPECT_EQ(AddressText(16), "");  // below every module
  EXPECT_EQ(HexAddress(0x1a2b), "00001A2B");
  EXPECT_EQ(HexAddress(0xDEADBEEF), "DEADBEEF");
  // One byte past the entry is still inside the routine. The line number is left open, as only the
  // text before it is compared.
  const std::string t = AddressText(reinterpret_cast<uintptr_t>(&ktTestRaiseRangeError) + 1);
  EXPECT_EQ(t.rfind("Module errorlog_test.cpp Routine ktTestRaiseRangeError(int) Line ", 0), 0u) << t;

}

TEST(ErrorLog, CaptureIsPerThread) {
  try {
    throw std::runtime_error("main");
  } catch (...) {
  }
  ASSERT_TRUE(kt::threadCapture().present);
  // Starts as true so that the check fails if the thread never writes its result.
  bool otherSaw = true;
  std::thread t([&] { otherSaw = kt::threadCapture().present; });
  t.join();
  EXPECT_FALSE(otherSaw);
  // Nothing logged this exception, so its capture is removed here before another test on this
  // thread can see it.
  kt::takeThreadCapture();
}

// Three outcomes: an access violation names the module in the text under a plain "Error", another
// text with a module moves the name to the caption, and a text without one uses the program name
// passed in.
TEST(FatalError, ModuleNamesAndCaptions) {
  std::string caption, shown;
  TFXLApplication::fatalErrorBox("Type: EAccessViolation\r\nMessage: in 'gl32.dll' x", "kt", caption,
                                 shown);
  EXPECT_EQ(caption, "Error");
  EXPECT_EQ(shown, "EAccessViolation in external module 'gl32.dll'");
  TFXLApplication::fatalErrorBox("Access in module 'gl32.dll' failed", "kt", caption, shown);
  EXPECT_EQ(caption, "Error in gl32.dll");
  EXPECT_EQ(shown, "Access in module 'gl32.dll' failed");
  TFXLApplication::fatalErrorBox("Type: X\r\n", "kartentisch", caption, shown);
  EXPECT_EQ(caption, "Error in kartentisch");
}

TEST(FatalError, ExceptionInAFrameIsLoggedAndTheLoopGoesOn) {
  HeadlessApp h(0);
  std::vector<std::string> shown;
  h.app.parts.showErrorDialog = [&](const std::string& t) { shown.push_back(t); };
  h.startWithoutTest();
  int frames = 0;
  h.app.eventHandler = [&](const TFXLEvent& e, uint8_t&) {
    // The second of five frames throws; five counted frames and one dialog show that the loop
    // caught it and went on.
    if (e.x == evFrame && ++frames == 2) ktTestRaiseRangeError(2);
  };
  h.app.runMainLoop(5);
  EXPECT_EQ(frames, 5);
  ASSERT_EQ(shown.size(), 1u);
  EXPECT_EQ(shown[0].rfind("Type: std::out_of_range", 0), 0u);
  const std::string log = readFile(h.user.dir() / "errors.txt");
  EXPECT_NE(log.find("Routine ktTestRaiseRangeError(int)"), std::string::npos) << log;
  // A failed system call inside a frame is dropped silently.
  frames = 0;
  // Both fields are set back because a loop that starts closing and confirmed ends at once.
  h.app.appState = kAppRunning;
  h.app.closeConfirmed = 0;
  h.app.eventHandler = [&](const TFXLEvent& e, uint8_t&) {
    if (e.x == evFrame && ++frames == 1) throw EOSError("ioctl");
  };
  h.app.runMainLoop(3);
  EXPECT_EQ(frames, 3);
  EXPECT_EQ(shown.size(), 1u);
}

TEST(Stopwatch, SectionsAndReport) {
  TFXLTimer t;
  t.start(10, 1000);
  t.mark(2, 1000);
  t.add(2, 1000);  // shorter than 1 ms: nothing
  EXPECT_EQ(t.totals[2], 0u);
  // Sections 2 and 3 take 250 ms each (1100 to 1350, 1350 to 1600) of the 1000 ms between start
  // and report, hence 25 % each.
  t.mark(2, 1100);
  t.add(2, 1350);
  t.mark(3, 1350);
  t.add(3, 1600);
  t.mark(4, 1600);
  t.add(4, 1600);
  const std::string r = t.report(2000);
  EXPECT_EQ(r.rfind("Zeit gesamt: 1000 ms\n\rNr. 1 : 0 %\n\rNr. 2 : 25 %\n\rNr. 3 : 25 %\n\rNr. 4 : 0 %", 0), 0u)
      << r;
  int lines = 0;
  for (size_t p = r.find("\n\rNr. "); p != std::string::npos; p = r.find("\n\rNr. ", p + 1)) ++lines;
  EXPECT_EQ(lines, 10);
  // No time passed: every share is 0 rather than a division by zero.
  t.start(2, 5000);
  t.mark(1, 5000);
  EXPECT_EQ(t.report(5000), "Zeit gesamt: 0 ms\n\rNr. 1 : 0 %\n\rNr. 2 : 0 %");
  // 21 is refused both as a number of sections and as a section index.
  EXPECT_THROW(t.start(21, 0), std::out_of_range);
  EXPECT_THROW(t.mark(21, 0), std::out_of_range);
}

TEST(Stopwatch, ReportGoesToTheMessageBox) {
  HeadlessApp h(0);
  std::string got, caption, button;
  // The brackets show in the expected texts which key was looked up.
  h.app.parts.getFragment = [](const std::string& k) { return "<" + k + ">"; };
  h.app.parts.frameworkMessageBox = [&](const std::string& t, const std::string& c,
                                        const std::string& b) {
    got = t, caption = c, button = b;
    return 1;
  };
  h.app.timerStart(1);
  // Time passes without any section being added, so the total is 10 ms and the section's share
  // stays 0.
  h.clock.advance(10);
  h.app.timerReport();
  EXPECT_EQ(got, "Zeit gesamt: 10 ms\n\rNr. 1 : 0 %");
  EXPECT_EQ(caption, "<f_dialog_spielergebnis>");
  EXPECT_EQ(button, "!<f_dialog_weiter>");
}

}  // namespace
