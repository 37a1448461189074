// A program outside the tree, built only from the installed headers, libraries and orvex.pc.
#include "orvex/framework.h"
#include "orvex/raster.h"
#include "orvex/utility.h"

int main() {
    return 0;
}
