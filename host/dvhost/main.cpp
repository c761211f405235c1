// dvhost: the stand-in host's command line.
#include <CLI/CLI.hpp>
#include <cstdio>

#include "host/bundle.h"
#include "host/dvhost/formats.h"

namespace {

enum ExitCode { kDone = 0, kFailed = 1, kWrongUsage = 2 };

int Run(int argc, char** argv) {
    CLI::App app("Loads the DV codec's bundle and drives it as the editor does.", "dvhost");
    app.require_subcommand(1);
    std::string bundlePath = std::filesystem::read_symlink("/proc/self/exe").replace_filename("CMQuarnDVCodec.plenk");
    app.add_option("--bundle", bundlePath, "The bundle to load, if not the one beside this program");
    app.add_subcommand("formats", "Print the bundle's registration and the formats it offers");

    try {
        app.parse(argc, argv);
    } catch (const CLI::ParseError& error) {
        return app.exit(error) == 0 ? kDone : kWrongUsage;
    }

    quarn::host::Bundle bundle(bundlePath);
    quarn::host::PrintFormats(bundle);
    return kDone;
}

}  // namespace

int main(int argc, char** argv) {
    try {
        return Run(argc, argv);
    } catch (const std::exception& error) {
        std::fprintf(stderr, "dvhost: %s\n", error.what());
    } catch (...) {
        std::fputs("dvhost: the bundle lacks an interface that it should have\n", stderr);
    }
    return kFailed;
}
