// Text from outside as an error line shows it: what could steer a terminal is escaped, the
// rest (Chinese text included) is left as it is.
#include <gtest/gtest.h>

#include "engine/core/log.h"

namespace {

TEST(PrintableTest, ControlBytesAndBrokenUtf8AreEscapedAndTheRestStays) {
  struct Case {
    std::string in, out;
  };
  for (const Case& c : {
           Case{"plain text, 1 2 3 ~", "plain text, 1 2 3 ~"},
           Case{"弓箭对决 é ✓ 🏹", "弓箭对决 é ✓ 🏹"},
           Case{"\x1b[31mred", "\\x1b[31mred"},
           Case{"a\tb\rc\nd\x7f", "a\\x09b\\x0dc\\x0ad\\x7f"},
           Case{std::string("nul\0byte", 8), "nul\\x00byte"},
           Case{"\xc2\x9b"
                "2J",
                "\\xc2\\x9b2J"},  // a C1 control, the terminal's one-byte CSI
           Case{"\x9b"
                "2J",
                "\\x9b2J"},                          // the same, as a bare byte
           Case{"\xc0\xaf", "\\xc0\\xaf"},           // an overlong '/'
           Case{"\xed\xa0\x80", "\\xed\\xa0\\x80"},  // a surrogate
           Case{"cut \xe5\xbc", "cut \\xe5\\xbc"},   // a character cut short
           Case{"\xf5\x80\x80\x80", "\\xf5\\x80\\x80\\x80"},
       })
    EXPECT_EQ(engine::Printable(c.in), c.out) << c.out;
}

}  // namespace
