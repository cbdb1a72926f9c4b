// The pictures and the click sound of the resources folder. Each picture is read the first time
// it is asked for and then kept for the whole run; every caller gets the same object. A picture
// whose file is missing or unreadable gives none (nullptr) and is looked for again at the next
// call. The sound is looked for once per run: missing then means none for the rest of the run.
// Beside each picture lies its rendering at twice the pixel size ("bayesgraphic@2x.png",
// "student-t-table@2x.png_1"), read by the same rule but only when the picture is first drawn on
// a device of pixel ratio above 1 (platform::Picture::pixmapFor); missing, the picture is drawn.
#pragma once

#include "platform/services.h"

namespace pictures {

platform::Picture* tablenegative();
platform::Picture* tablepositive();
platform::Picture* confidenceintervalgraphic();
platform::Picture* confidenceintervalpgraphic();
platform::Picture* bayesgraphic();
platform::Picture* probrelationgraphic();
platform::Picture* margingraphic();
platform::Picture* zscoregraphic();
platform::Picture* congraphic();
platform::Picture* zscorepercentgraphic();
platform::Picture* expectedgraphic();
// The only picture with its transparency flag set (once, when it is loaded).
platform::Picture* binomialapproxgraphic();
platform::Picture* binomialgraphic();
platform::Picture* combinationsgraphic();
platform::Picture* geometricgraphic();
platform::Picture* hypergeometricgraphic();
platform::Picture* negativebinomialgraphic();
platform::Picture* permutationsgraphic();
platform::Picture* specialpermutationsgraphic();
platform::Picture* aboutbox();
// Read from "student-t-table.png_1", a PNG file despite its name.
platform::Picture* studentttable();
platform::Picture* dataanaylsisgraphic();

// The tab-change click, "click.wav"; none when it could not be loaded at the first call.
platform::Sound* click();

// Releases the loaded click sound at the end of the run (the pictures need no releasing).
void releaseClickSound();

}  // namespace pictures
