/*
 * Makes the level's knob shape first and derives its socket from it. Each of the eight kinds then
 * turns the matching shape into an outline strip and a shading strip.
 */
#include "StripSet.h"
#include "KnobShape.h"
#include "SocketShape.h"
#include "StripShading.h"

std::vector<Strip> makeStrips(const StripLevel& level)
{
    SideShape knob = knobShape(level);
    SideShape socket = socketShape(knob);
    std::vector<Strip> strips;
    for (const StripKind& kind : kStripKinds) {
        const SideShape& shape = kind.knob ? knob : socket;
        strips.push_back({kind, outlineStrip(shape, kind.side), shadingStrip(shape, kind.side, kind.knob)});
    }
    return strips;
}
