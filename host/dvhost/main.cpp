// dvhost: the stand-in host's command line.
#include <CLI/CLI.hpp>
#include <csignal>
#include <cstdio>

#include "host/bundle.h"
#include "host/dvhost/formats.h"
#include "host/dvhost/transcode.h"

namespace quarn::host {
namespace {

// A UsageError found after parsing ends in kWrongUsage as well, just like a word that the parser
// rejects.
enum ExitCode { kDone = 0, kFailed = 1, kWrongUsage = 2 };

/// An option whose word picks a value.
template <class Value, class Target>
CLI::Option* AddChoice(CLI::App& command, const char* name, Target& target, const std::map<std::string, Value>& choices,
                       const char* help) {
    // The option keeps this function until parsing, after AddChoice has returned. The choices are
    // therefore copied in, while the target is held by reference and has to outlive the parse.
    const auto choose = [&target, choices](const std::string& word) { target = choices.at(word); };
    // The membership check runs before the function does, so the lookup with at() finds its word.
    return command.add_option_function<std::string>(name, choose, help)->check(CLI::IsMember(choices));
}

// Raw pictures say nothing about their format, so encode demands both --format and --lines. In a
// decode they may be left out, and the optionals in the job then stay empty.
void AddSharedOptions(CLI::App& command, Job& job, bool formatRequired) {
    const std::map<std::string, CompressionId> formats = {
        {"dv25-411", kVcDV25_411},   {"dv25-420", kVcDV25_420},   {"dv50", kVcDV50},
        {"dv25p-411", kVcDV25P_411}, {"dv25p-420", kVcDV25P_420}, {"dv50p", kVcDV50P},
    };
    using enum DF_SignalStandard_t;
    AddChoice(command, "--format", job.format, formats, "The DV format")->required(formatRequired);
    AddChoice<DF_SignalStandard_t>(command, "--lines", job.standard, {{"525", k525}, {"625", k625}},
                                   "Pictures are 720x480 or 720x576")
        ->required(formatRequired);
    AddChoice(command, "--pixels", job.pixels, PixelFormats(), "Default uyvy; RGB is studio range");
    command.add_option("IN", job.input, "A file, or - for a pipe")->required();
    command.add_option("OUT", job.output, "A file, or - for a pipe")->required();
}

// Encode does not get these options and runs with the defaults in Job: full resolution, the 601
// matrix and no chroma filter.
void AddDecodeOptions(CLI::App& command, Job& job) {
    using enum DF_Resolution_t;
    using enum DF_ColorSpace_t;
    AddChoice<DF_Resolution_t>(command, "--resolution", job.resolution,
                               {{"full", kFull}, {"half", kHalf}, {"quarter", kQuarter}}, "Default full");
    AddChoice<DF_ColorSpace_t>(command, "--matrix", job.matrix, {{"601", kYCbCr601}, {"709", kYCbCr709}},
                               "The colour matrix of YCbCr pictures; default 601");
    AddChoice<bool>(command, "--chroma-filter", job.chromaFilter, {{"on", true}, {"off", false}},
                    "Interpolate 4:1:1 chroma with a long filter; default off");
}

int Run(int argc, char** argv) {
    CLI::App app("Loads the DV codec's bundle and drives it as the editor does.", "dvhost");
    app.require_subcommand(1);
    // The link names the running program itself, so the default does not depend on the working
    // directory: /opt/dv/dvhost looks for its bundle in /opt/dv.
    std::string bundlePath = std::filesystem::read_symlink("/proc/self/exe").replace_filename("CMQuarnDVCodec.plenk");
    app.add_option("--bundle", bundlePath, "The bundle to load, if not the one beside this program");
    app.add_subcommand("formats", "Print the bundle's registration and the formats it offers");

    // Both subcommands write to this one job. They cannot mix, because exactly one subcommand is
    // accepted. The job is declared out here since the options refer to it until the parse is
    // over.
    Job job;
    CLI::App& encode = *app.add_subcommand("encode", "Turn raw pictures into DV frames");
    AddSharedOptions(encode, job, true);
    CLI::App& decode = *app.add_subcommand("decode", "Turn DV frames into raw pictures");
    decode.footer("A missing --format or --lines is taken from the first frame.");
    AddSharedOptions(decode, job, false);
    AddDecodeOptions(decode, job);

    try {
        app.parse(argc, argv);
    } catch (const CLI::ParseError& error) {
        // A request for help also arrives as a ParseError, with exit code 0. The call to exit
        // prints the help or the error and returns that code, which is reduced here to the
        // program's own codes.
        return app.exit(error) == 0 ? kDone : kWrongUsage;
    }

    // Loaded only after a successful parse, so neither help nor a mistyped option needs a bundle
    // to be present.
    Bundle bundle(bundlePath);
    // A subcommand converts to true when it was given on the command line.
    if (encode) {
        Encode(bundle, job);
    } else if (decode) {
        Decode(bundle, job);
    } else {
        PrintFormats(bundle);
    }
    return kDone;
}

int Report(const char* message, ExitCode code) {
    // Standard output may be carrying pictures or frames, so messages go to standard error.
    std::fprintf(stderr, "dvhost: %s\n", message);
    return code;
}

}  // namespace
}  // namespace quarn::host

int main(int argc, char** argv) {
    using namespace quarn::host;
    // A closed pipe and a file size limit are then write errors like any other.
    std::signal(SIGPIPE, SIG_IGN);
    std::signal(SIGXFSZ, SIG_IGN);
    try {
        // UsageError derives from std::runtime_error, so its handler has to stand before the one
        // for std::exception to get its own exit code.
        return Run(argc, argv);
    } catch (const UsageError& error) {
        return Report(error.what(), kWrongUsage);
    } catch (const std::exception& error) {
        return Report(error.what(), kFailed);
    } catch (...) {
        return Report("the bundle lacks an interface that it should have", kFailed);
    }
}
