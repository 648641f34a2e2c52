#pragma once
#include <cstdint>

namespace game {

// How a new cut lays its pieces out, and which of the menu's three items is checked. A package
// may carry any number; one that names none of the three leaves the pieces where the cut put
// them and checks no item.
enum class ArrangementKind { None, Grid, Random, AtEdge };

// The package's number for it: 1 grid, 2 random, 3 random at the edge.
constexpr ArrangementKind arrangementFromCode(std::int32_t code)
{
    switch (code) {
    case 1: return ArrangementKind::Grid;
    case 2: return ArrangementKind::Random;
    case 3: return ArrangementKind::AtEdge;
    default: return ArrangementKind::None;
    }
}

} // namespace game
