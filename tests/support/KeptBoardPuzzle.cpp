#include "support/KeptBoardPuzzle.h"
#include "game/PackageHash.h"
#include "game/StateStore.h"
#include "support/GameTestAccess.h"
#include <fstream>
#include <sys/stat.h>

namespace testing_support {

PackageBuilder KeptBoardPuzzle::Package()
{
    PackageBuilder b;
    b.picture = PackageBuilder::BmpPicture(150, 140);
    b.trailer.PictureIsBmp = 1;
    b.trailer.LevelCode = 3;
    return b;
}

std::uint64_t KeptBoardPuzzle::Key()
{
    const PackageBuilder b = Package();
    const std::vector<std::uint8_t> bytes = b.Bytes();
    game::PackageHash hash;
    hash.Add(std::span(bytes).last(game::PackageTrailer::kSize));
    hash.Add(b.picture);
    return hash.Value();
}

std::unique_ptr<game::Game> KeptBoardPuzzle::Start(game::GameWindow& window, const std::string& folder,
                                                   std::span<const std::uint8_t> keptBoard, std::uint32_t seed)
{
    const std::string program = Package().Write(folder + "/player");
    ::mkdir((folder + "/extract").c_str(), 0700);
    auto store = std::make_unique<game::StateStore>(folder + "/state");
    store->Remove(Key());
    if (!keptBoard.empty()) {
        ::mkdir(game::GameTestAccess::Folder(*store).c_str(), 0700);
        std::ofstream(store->PathOf(Key()), std::ios::binary)
            .write(reinterpret_cast<const char*>(keptBoard.data()), std::streamsize(keptBoard.size()));
    }
    auto g = std::make_unique<game::Game>(window);
    g->ProgramPath = program;
    g->TempFolder = folder + "/extract";
    g->States = std::move(store);
    g->FormShow(seed);
    return g;
}

} // namespace testing_support
