/*
 * Passes the arguments unchanged to RunTessera and exits with its result.
 */
#include "app/Startup.h"

int main(int argc, char** argv) {
    return app::RunTessera(argc, argv);
}
