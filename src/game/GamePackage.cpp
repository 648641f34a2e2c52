#include "game/Game.h"
#include "game/PackageFile.h"
#include "game/PackageHash.h"
#include "game/PrivateFolder.h"

namespace game {
namespace {

const char* const kCannotOpenMessage = "Cannot read the image. Please contact your vendor.";
const char* const kPictureDamagedMessage = "Cannot read the image because the exe file could be corrupted.";
const char* const kTuneDamagedMessage = "Cannot read the image because the midi file could be corrupted.";
const char* const kTuneName = "tovanta.mid";

} // namespace

void Game::FormShow(std::uint32_t seed)
{
    m_random.seed(seed);
    if (!FirstShow)
        return;
    FirstShow = false;
    m_view.sizeToWorkArea();
    BoardWidth = m_view.clientWidth();
    BoardHeight = m_view.clientHeight();
    rememberBoardSize();
    if (!ReadPackage())
        return;
    loadSavedBoard();
    const bool built = NewGame(TempPicturePath);
    m_savedBoard.reset(); // only the first game takes up the last run's board
    // A built game has just drawn the whole board as it is; drawing it again would only delay
    // the first frame.
    if (!built)
        RedrawBoard();
    // Unguarded: a device that will not open is the window's standard error report.
    if (!TempMusicPath.empty())
        m_tune.openAndPlayTune();
}

bool Game::ReadPackage()
{
    PackageFile file;
    PackageTrailer trailer;
    m_packageKey = 0;
    // A file too short for a trailer carries no puzzle at all: the same case as no file.
    if (!file.open(m_programPath) || !file.readTrailer(trailer)) {
        m_notices.showMessage(kCannotOpenMessage, MessageIcon::Error);
        return false;
    }

    PackageHash hash;
    hash.add(trailer.serialize());

    Arrangement = arrangementFromCode(trailer.Arrangement);
    SetLevel(trailer.LevelCode);
    BackgroundColor = trailer.BackgroundColor;
    ScalePercent = trailer.ScalePercent;
    RotatePieces = trailer.RotatePieces != 0;
    ShowOriginal = trailer.ShowOriginal != 0;
    m_notices.setMenuChecked(MenuItem::ShowOriginal, ShowOriginal);

    if (trailer.messageIsEmpty())
        trailer.setDefaultMessage();
    m_progress.setProgressMessage(trailer.message());

    std::vector<std::uint8_t> bytes;
    if (!file.readPicture(trailer, bytes)) {
        m_notices.showMessage(kPictureDamagedMessage, MessageIcon::Error);
        return false;
    }
    hash.add(bytes);
    // Every reading of the package gets a folder of its own; the earlier one goes with its files.
    m_extractFolder.reset();
    TempPicturePath.clear();
    TempMusicPath.clear();
    m_extractFolder = m_tempFolder.empty() ? PrivateFolder::create() : PrivateFolder::createIn(m_tempFolder);
    const std::string pictureName = trailer.PictureIsBmp != 0 ? "tovanta.bmp" : "tovanta.jpg";
    m_extractFolder->writeFile(pictureName, bytes);
    TempPicturePath = m_extractFolder->pathOf(pictureName);

    if (trailer.MusicSize != 0) {
        if (!file.readMusic(trailer, bytes)) {
            m_notices.showMessage(kTuneDamagedMessage, MessageIcon::Error);
            return false;
        }
        hash.add(bytes);
        m_extractFolder->writeFile(kTuneName, bytes);
        TempMusicPath = m_extractFolder->pathOf(kTuneName);
        // The media player opens the tune by a path: one that no swapped name can redirect.
        m_tune.setTuneFileName(m_extractFolder->stablePathOf(kTuneName));
        m_notices.setMenuChecked(MenuItem::MusicOn, true);
    } else {
        m_notices.setMenuEnabled(MenuItem::MusicOn, false);
    }
    checkArrangementItem();
    m_packageKey = hash.value();
    return true;
}

} // namespace game
