// The browser backend: the game on a web page. The page (page/index.html,
// page/zumbrel-page.js) loads the data into the module's memory file system
// and starts the program; the JavaScript side (zumbrel-lib.js) is thin: it
// turns the page's events into calls of the sink and draws what the game
// shows. Everything the game decides is decided here, in C++.
//
// The browser never lets a program wait: instead of the message loop's Run,
// the page calls the loop back (RunInBrowser), one round whenever a timer
// or a held key is due and at once after each input; between rounds the
// game costs nothing. Message boxes are a state of the page, not a nested
// loop: while one is open the rounds stop, as the desktop's modal box stops
// the game, and they go on when it is closed.
//
// A page opened with the test clock (RunInBrowser's `manualClock`) has a
// clock that moves only when the test says (zb_advance), exactly as the
// headless backend's: the same script gives the same frames in both.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "platform/Backend.h"
#include "platform/FolderFiles.h"
#include "platform/MessageLoop.h"

namespace platform::web {

std::unique_ptr<Backend> CreateWebBackend(bool manualClock);

// The players' folder: the browser's storage for the page's origin, one
// entry a file, written at once (the browser keeps it when the tab closes).
// `path` names it in messages.
std::shared_ptr<FolderFiles> BrowserStorage(const std::string& path);

// How the players' folder in the browser is named in messages, in the
// player's language, ending with '/'.
std::string StorageFolderName();

// Hands the game to the page: input goes to `sink` as it comes, the loop's
// rounds run when due, and when the loop ends (the game's Exit, the tab
// closing) `atEnd` runs once and the page says that the game has ended.
// Returns at once; the game lives on in the page's callbacks.
void RunInBrowser(Backend& backend, MessageLoop& loop, InputSink& sink, std::function<void()> atEnd);

// The part of the page's address from its '#' on ("" without one), as the
// page has it now: a link may name a level there.
std::string AddressHash();
// `changed` runs whenever that part changes while the game runs (a link
// followed in the same tab, an address edited by hand).
void OnAddressHashChanged(std::function<void()> changed);

}  // namespace platform::web
