// The pictures of the resources folder by the names the windows ask for them by, and the
// tab-change click.
#include "app/tables.h"

#include "platform/resourcefiles.h"

namespace shell {

namespace {

constexpr platform::PictureFile kPictures[] = {
    {"tablenegative", "tablenegative.png"},
    {"tablepositive", "tablepositive.png"},
    {"confidenceintervalgraphic", "confidenceintervalgraphic.png"},
    {"confidenceintervalpgraphic", "confidenceintervalpgraphic.png"},
    {"bayesgraphic", "bayesgraphic.png"},
    {"probrelationgraphic", "probrelationgraphic.png"},
    {"margingraphic", "margingraphic.png"},
    {"zscoregraphic", "zscoregraphic.png"},
    {"congraphic", "congraphic.png"},
    {"zscorepercentgraphic", "zscorepercentgraphic.png"},
    {"expectedgraphic", "expectedgraphic.png"},
    // The only picture with its transparency flag set.
    {"binomialapproxgraphic", "binomialapproxgraphic.png", nullptr, true},
    {"binomialgraphic", "binomialgraphic.png"},
    {"combinationsgraphic", "combinationsgraphic.png"},
    {"geometricgraphic", "geometricgraphic.png"},
    {"hypergeometricgraphic", "hypergeometricgraphic.png"},
    {"negativebinomialgraphic", "negativebinomialgraphic.png"},
    {"permutationsgraphic", "permutationsgraphic.png"},
    {"specialpermutationsgraphic", "specialpermutationsgraphic.png"},
    {"aboutbox", "aboutbox.png"},
    // A PNG file despite its name.
    {"studentttable", "student-t-table.png_1", "PNG"},
    {"dataanaylsisgraphic", "dataanaylsisgraphic.png"},
};

}  // namespace

void givePictureTable() { platform::setResourceFiles(kPictures, "click.wav"); }

}  // namespace shell
