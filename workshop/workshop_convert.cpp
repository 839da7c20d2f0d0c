// glyfkeep convert: icon files between .ICN, PNG and PBM, chosen by the extensions: one IN
// to one OUT, or any number of inputs into a folder in one format, all of them or none. An
// .ICN is always a 44 x 32 icon: a picture of another size is fitted into it as the web
// page fits one (common/icon_fit.h).
#include <cstdio>
#include <memory>
#include <set>

#include <CLI/CLI.hpp>

#include "common/icon_fit.h"
#include "common/input_file.h"
#include "workshop/command_options.h"
#include "workshop/icon_files.h"
#include "workshop/made_folders.h"
#include "workshop/workshop_commands.h"

namespace workshop
{

namespace fs = std::filesystem;

namespace
{

struct ConvertRequest {
    std::vector<fs::path> files; // IN OUT; with folder, every one an input
    std::optional<fs::path> folder;
    std::string format = "png"; // of the files written into folder
    std::optional<int> threshold;
    std::optional<std::string> method; // threshold, ordered or diffusion
    int scale = 1;
    bool force = false;
};

struct Converted {
    fs::path out;
    std::optional<IconFormat> format; // of out, when its name does not say it ("-")
    BitmapBytes bitmap;
    std::string fittedFrom; // "64 x 64" when the picture was fitted into the icon
};

std::string SizeText(int width, int height)
{
    return std::to_string(width) + " x " + std::to_string(height);
}

// The bitmap that out gets of in: an .ICN's or a PBM's bits as they are (but fitted into an
// icon for an .ICN out), a picture's colours by the rule of two colours or the method.
std::optional<Converted> Convert(const ConvertRequest& request, const fs::path& in,
                                 const fs::path& out, std::optional<IconFormat> format,
                                 std::string& error)
{
    std::optional<ColourPicture> picture = LoadColourPicture(in, error);
    if (!picture)
        return std::nullopt;
    const std::string inName = common::IsStandardInput(in) ? "the standard input" : in.string();
    const bool icn =
        format.value_or(IconFormatOf(out).value_or(IconFormat::Png)) == IconFormat::Icn;
    if (picture->bitmap && (!icn || IsIcon(*picture->bitmap)))
        return Converted{out, format, *picture->bitmap, ""};
    // --threshold alone chooses the threshold; neither refuses a picture of many colours.
    const bool chosen = request.method || request.threshold;
    const common::InkMethod method =
        request.method
            ? common::InkMethodNamed(*request.method).value_or(common::InkMethod::Threshold)
            : common::InkMethod::Threshold;
    std::vector<uint32_t> rgb = std::move(picture->rgb);
    int width = picture->width, height = picture->height;
    std::string fittedFrom;
    if (icn && (width != common::kIconWidth || height != common::kIconHeight)) {
        rgb = common::FitIntoIcon(rgb, width, height);
        fittedFrom = SizeText(width, height);
        width = common::kIconWidth;
        height = common::kIconHeight;
    }
    if (!chosen && common::ColoursOf(rgb, 2) > 2) {
        const size_t colours = std::set<uint32_t>(rgb.begin(), rgb.end()).size();
        error = inName + ": " +
                (fittedFrom.empty()
                     ? "the picture has " + std::to_string(colours) + " colours"
                     : "a picture of " + fittedFrom + " pixels has " + std::to_string(colours) +
                           " colours once fitted into the icon's 44 x 32") +
                "; an icon has two (--threshold N, or --method ordered or diffusion, makes "
                "them two)";
        return std::nullopt;
    }
    std::vector<uint8_t> ink =
        common::InkOf(rgb, width, height, method, request.threshold.value_or(128));
    std::optional<BitmapBytes> bitmap = InkBitmap(ink, width, height, error);
    if (!bitmap) {
        error = inName + ": " + error;
        return std::nullopt;
    }
    return Converted{out, format, *bitmap, fittedFrom};
}

void ReportConverted(const Converted& file, const CommandContext& context)
{
    const BitmapBytes& bitmap = file.bitmap;
    context.Report("wrote " + common::OutputName(file.out) + " (" +
                   SizeText(BitmapWidthOf(bitmap), BitmapHeightOf(bitmap)) +
                   (IsIcon(bitmap) ? ", an icon" : "") +
                   (file.fittedFrom.empty() ? "" : ", fitted from " + file.fittedFrom) + ")");
}

struct Job {
    fs::path in, out;
    std::optional<IconFormat> format; // null: by the output's extension
};

// The inputs and the files they become; false (said) on a usage error.
bool PlanJobs(const ConvertRequest& request, std::vector<Job>& jobs, const CommandContext& context)
{
    if (!request.folder) {
        if (request.files.size() != 2) {
            context.Error("IN OUT, or several inputs with -o FOLDER (see glyfkeep "
                          "convert --help)");
            return false;
        }
        // "-" is the standard output, in the format --format names, as a pipe has no
        // extension to go by.
        std::optional<IconFormat> format = request.files[1] == "-"
                                               ? IconFormatOf("-." + request.format)
                                               : IconFormatOf(request.files[1]);
        if (!format) {
            context.Error(request.files[1].string() + ": not a .icn, .png or .pbm file");
            return false;
        }
        jobs.push_back({request.files[0], request.files[1], format});
        return true;
    }
    std::set<fs::path> outs;
    for (const fs::path& in : request.files) {
        std::string stem = common::IsStandardInput(in) ? "stdin" : in.stem().string();
        fs::path out = *request.folder / (stem + "." + request.format);
        if (!outs.insert(out).second) {
            context.Error("two inputs would be written to " + out.string() +
                          "; nothing was written");
            return false;
        }
        jobs.push_back({in, out, std::nullopt});
    }
    return true;
}

// The converted files written, all or none, each one reported once it is in place.
int WriteConverted(const ConvertRequest& request, const std::vector<Converted>& converted,
                   const CommandContext& context)
{
    // Declared before the writer, so that its temporaries are gone when the folders go.
    MadeFolders folders;
    if (request.folder)
        if (int status = MakeOutputFolder(context, *request.folder, folders);
            status != WORKSHOP_DONE)
            return status;
    // One writer for all: the files synced together, then named, the folder synced once.
    common::WholeFileWriter writer;
    for (const Converted& file : converted) {
        std::string error;
        if (!SaveBitmapFile(writer, file.bitmap, file.out, request.scale, false, request.force,
                            error, file.format)) {
            context.Error(error);
            return WORKSHOP_REFUSED;
        }
    }
    bool finished = PlaceFilesAndFolders(writer, folders, context);
    // The names are given all or none: the files are in place when any is.
    if (finished || !writer.Placed().empty())
        for (const Converted& file : converted)
            ReportConverted(file, context);
    return finished ? WORKSHOP_DONE : WORKSHOP_REFUSED;
}

int RunConvert(const ConvertRequest& request, const CommandContext& context)
{
    if (request.method && !common::InkMethodNamed(*request.method)) {
        context.Error("--method is threshold, ordered or diffusion");
        return WORKSHOP_USAGE;
    }
    std::vector<Job> jobs;
    if (!PlanJobs(request, jobs, context))
        return WORKSHOP_USAGE;
    // Every input read and converted before anything is written: one that is refused leaves
    // every file as it was.
    std::vector<Converted> converted;
    bool ok = true;
    for (const Job& job : jobs) {
        std::string error;
        std::optional<Converted> one = Convert(request, job.in, job.out, job.format, error);
        if (one)
            converted.push_back(std::move(*one));
        else
            context.Error(error);
        ok = ok && one;
    }
    if (!ok) {
        if (request.folder)
            context.Error("nothing was written into " + request.folder->string());
        return WORKSHOP_REFUSED;
    }
    return WriteConverted(request, converted, context);
}

} // namespace

CommandRun ConvertCommand(CLI::App& command)
{
    auto request = std::make_shared<ConvertRequest>();
    command.description("an icon file between .ICN, PNG and PBM, by extension. A picture holds "
                        "no padding bits: ICN to PNG to ICN gives the same bytes but for them");
    command
        .add_option("FILES", request->files,
                    "IN OUT: the file to read ('-' the standard input) and the file to write ('-' "
                    "the standard output); with -o, every one a file to read")
        ->required()
        ->type_name("");
    command
        .add_option("-o,--output", request->folder,
                    "the folder to write into, each file named from its input")
        ->option_text("DIR");
    FormatOption(command, request->format,
                 "of the files written with -o, or of OUT '-' (the standard output): icn, png or "
                 "pbm (default png)");
    command
        .add_option("--threshold", request->threshold,
                    "turn a picture of more than two colours into two: darker than N (0-256) is "
                    "ink")
        ->check(CLI::Range(0, 256))
        ->option_text("N");
    command
        .add_option("--method", request->method,
                    "how a picture of more than two colours is made two, as the web page does: "
                    "threshold (by --threshold, default 128), ordered (dithering) or diffusion "
                    "(Floyd-Steinberg). An .ICN is always a 44 x 32 icon: a picture of another "
                    "size is fitted into it, its shape kept and centred")
        ->check(CLI::IsMember({"threshold", "ordered", "diffusion"}))
        ->option_text("threshold|ordered|diffusion");
    ScaleOption(command, request->scale, 16, "whole pixels per icon pixel (PNG, PBM)");
    command.add_flag("--force", request->force, "replace OUT if it exists");
    return RunOf(request, RunConvert);
}

} // namespace workshop
