/*
 * Keeps a fixed table of sample pictures, each pairing a jigsaw file name and info text with the
 * function that paints it. PictureDesigns hands out that table as a read-only span. RenderPicture
 * takes one entry, makes a canvas of the fixed picture size and lets the entry's Draw fill it, so
 * entries can be rendered in any order.
 */
#include "tools/art_pictures.h"

namespace px::art {

namespace {

// Each Info string is the title, a blank line, then the description and a closing newline.
const TPictureDesign kPictures[] = {
    {"Mountain Lake.pz6",
     "Mountain Lake\n\nSnow-capped peaks above a still lake, a fir forest along the shore and a meadow of "
     "wild flowers in front. Sky, rock and water each have their own texture; the reflections help to "
     "match the lake to the mountains.\n",
     DrawMountainLake},
    {"Harbour at Dusk.pz6",
     "Harbour at Dusk\n\nA small harbour town as the lights come on: coloured houses along the quay, boats "
     "at their moorings and the glow of the windows on the water.\n",
     DrawHarbourAtDusk},
    {"Flower Meadow.pz6",
     "Flower Meadow\n\nA summer meadow in full bloom under a bright sky: poppies, cornflowers, daisies, "
     "buttercups and lupins, growing larger towards the front.\n",
     DrawFlowerMeadow},
    {"Rose Window.pz6",
     "Rose Window\n\nA stained-glass rose window in a stone wall. Each ring of the window has its own "
     "colours, and every pane its own flaws in the glass.\n",
     DrawRoseWindow},
    {"Patchwork Quilt.pz6",
     "Patchwork Quilt\n\nA quilt of many fabrics: stripes, checks, dots, stars and flowers, every square "
     "different, stitched together by hand.\n",
     DrawPatchworkQuilt},
    {"Fractal Garden.pz6",
     "Fractal Garden\n\nThe edge of the Mandelbrot set in rich colours: spirals within spirals, each one "
     "a little different from its neighbours.\n",
     DrawFractal},
    {"Starry Hills.pz6",
     "Starry Hills\n\nA clear night over rolling hills: the Milky Way, a rising moon, a village with lit "
     "windows and moonlit fields.\n",
     DrawStarryHills},
    {"Fruit Still Life.pz6",
     "Fruit Still Life\n\nApples, oranges, pears, grapes and a lemon around a blue bowl on a checked "
     "cloth, in front of a patterned wall.\n",
     DrawFruitStillLife},
};

}  // namespace

std::span<const TPictureDesign> PictureDesigns() { return kPictures; }

TCanvas RenderPicture(const TPictureDesign& design) {
    // Every Draw function receives a canvas of kPictureW by kPictureH, 1600 by 1200 pixels, and
    // paints the whole picture onto it.
    TCanvas c(kPictureW, kPictureH);
    design.Draw(c);
    return c;
}

}  // namespace px::art
