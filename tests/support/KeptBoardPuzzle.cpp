#include "support/KeptBoardPuzzle.h"
#include "game/PackageHash.h"
#include "game/StateStore.h"
#include "support/GameTestAccess.h"
#include <fstream>
#include <sys/stat.h>

namespace testing_support {

PackageBuilder KeptBoardPuzzle::package()
{
    PackageBuilder b;
    b.picture = PackageBuilder::bmpPicture(150, 140);
    b.trailer.PictureIsBmp = 1;
    b.trailer.LevelCode = 3;
    return b;
}

std::uint64_t KeptBoardPuzzle::key()
{
    const PackageBuilder b = package();
    const std::vector<std::uint8_t> bytes = b.bytes();
    game::PackageHash hash;
    hash.add(std::span(bytes).last(game::PackageTrailer::kSize));
    hash.add(b.picture);
    return hash.value();
}

std::unique_ptr<game::Game> KeptBoardPuzzle::start(game::GameWindow& window, const std::string& folder,
                                                   std::span<const std::uint8_t> keptBoard, std::uint32_t seed)
{
    const std::string program = package().write(folder + "/player");
    ::mkdir((folder + "/extract").c_str(), 0700);
    auto store = std::make_unique<game::StateStore>(folder + "/state");
    store->remove(key());
    if (!keptBoard.empty()) {
        ::mkdir(game::GameTestAccess::folder(*store).c_str(), 0700);
        std::ofstream(store->pathOf(key()), std::ios::binary)
            .write(reinterpret_cast<const char*>(keptBoard.data()), std::streamsize(keptBoard.size()));
    }
    auto g = std::make_unique<game::Game>(window);
    g->setProgramPath(program);
    g->setTempFolder(folder + "/extract");
    g->keepBoardsIn(std::move(store));
    g->FormShow(seed);
    return g;
}

} // namespace testing_support
