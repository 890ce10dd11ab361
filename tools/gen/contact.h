// The contact sheet of the installation's pictures (contact.cpp).
#pragma once

#include <filesystem>

namespace gen {

// Reads every picture, background and cursor back from dir with the game's
// own readers and writes dir/contact-sheet.png: each one composited as the
// game composites it, over a checkerboard, named and measured, grouped by
// where the game uses it. A picture that is missing or whose mask is too
// small is shown as a red placeholder and reported on stderr; the sheet is
// a picture for people, so it never stops the generator.
void WriteContactSheet(const std::filesystem::path& dir);

}  // namespace gen
