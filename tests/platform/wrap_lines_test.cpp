// Messages for the system's message box, which does not wrap long lines.
#include <gtest/gtest.h>

#include "platform/Errors.h"

namespace {

TEST(WrapLines, BreaksAtSpacesWithinTheWidth) {
  const struct {
    const char *text, *wrapped;
  } cases[] = {
      {"", ""},
      {"short", "short"},
      {"one two three four", "one two\nthree four"},
      {"one two\nthree four", "one two\nthree four"},  // breaks already there stay
      {"a /a/path/longer/than/ten b", "a\n/a/path/longer/than/ten\nb"},
      {"\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9 \xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9", "\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9 \xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9"},  // characters, not bytes
  };
  for (const auto& c : cases) EXPECT_EQ(platform::WrapLines(c.text, 10), c.wrapped) << c.text;
}

}  // namespace
