// The page's own texts, around the game (its buttons and boxes). The page
// asks the game for them (zb_tr), so they follow the player's language like
// every other text; they stand here so that they enter the catalogues.
#include "platform/I18n.h"
#include "platform/web/WebBackend.h"

namespace platform::web {

std::string StorageFolderName() {
  // TRANSLATORS: where the web page keeps the players' files, named in messages as a folder ("browser
  // storage/ANNProfile.dat")
  return std::string(Tr("browser storage")) + "/";
}

extern const char* const PageTexts[];
const char* const PageTexts[] = {
    // TRANSLATORS: a button of the web page under the game: saves the players' files as one zip file
    TrNoop("Export players"),
    // TRANSLATORS: a button of the web page under the game: reads the players' files from an exported zip file
    TrNoop("Import players"),
    // TRANSLATORS: the button of the web page's message box
    TrNoop("OK"),
    // TRANSLATORS: the web page after the game's Exit button
    TrNoop("Zumbrel has ended."),
    // TRANSLATORS: the button that starts the game again in the web page
    TrNoop("Play again"),
    TrNoop("The file is not an export of Zumbrel's players."),
    TrNoop("Importing replaces the players of the same name in this browser. Go on?"),
    TrNoop("The browser refused to store the players' files."),
    TrNoop("The browser does not let Zumbrel read the players' files."),
    TrNoop("There are no players to export yet."),
};

}  // namespace platform::web
