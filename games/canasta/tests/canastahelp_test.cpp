// Canasta's help book and its hints, one for each question the game asks.
#include <gtest/gtest.h>

#include "core/helptexts.h"
#include "games/canasta/canasta.h"

namespace {

TEST(CanastaHelp, TheBookAndAHintForEveryQuestionLoad) {
  THelpContainer book;
  ASSERT_TRUE(book.loadFile("canasta"));
  EXPECT_EQ(book.title, "Canasta");
  EXPECT_NE(book.getChapter(21).text.find("870"), std::string::npos);  // the worked example
  THelpContainer hints;
  ASSERT_TRUE(hints.loadFile("canastai"));
  for (int question : {kCanastaDrawQuestion, kCanastaMeldQuestion, kCanastaDiscardQuestion})
    EXPECT_FALSE(hints.getChapter(question).text.empty()) << question;
}

}  // namespace
