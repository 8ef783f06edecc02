/*
 * Lays the pictures of a built pack out on numbered contact sheets for viewing by eye. The pack's
 * manifest.tsv supplies the paths and sizes, which are filtered, sorted and cut into pages of 70.
 * Each cell shows the picture over a checkerboard with its name and size below, lettered by the
 * given Painter. Pages are saved one at a time through savePicture(), and the first failure ends
 * the run with 1.
 */
#include "sheet.hpp"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>

#include "pictures.hpp"

namespace fs = std::filesystem;

namespace assetgen {

namespace {

Canvas load(const fs::path& file) {
    SDL_Surface* s = IMG_Load(file.string().c_str());
    // An unreadable file gives an empty canvas, which the caller tests by width.
    if (!s) return Canvas(0, 0);
    SDL_Surface* conv = SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(s);
    Canvas c(conv->w, conv->h);
    for (int y = 0; y < conv->h; ++y) {
        const uint8_t* row = static_cast<const uint8_t*>(conv->pixels) + y * conv->pitch;
        for (int x = 0; x < conv->w; ++x) {
            float a = row[x * 4 + 3] / 255.0f;
            // Premultiplied, like the canvases the Painter makes from text.
            c.set(x, y,
                  {row[x * 4] / 255.0f * a, row[x * 4 + 1] / 255.0f * a,
                   row[x * 4 + 2] / 255.0f * a, a});
        }
    }
    SDL_FreeSurface(conv);
    return c;
}

}  // namespace

int makeSheets(const std::string& pack, const std::string& outDir, Painter& painter,
               const std::string& only) {
    std::ifstream index(fs::path(pack) / "manifest.tsv");
    if (!index) {
        std::cerr << "sheet: no manifest.tsv in " << pack << " (build the pack first)\n";
        return 1;
    }
    std::vector<std::pair<std::string, std::string>> pictures;
    std::string line;
    while (std::getline(index, line)) {
        std::istringstream s(line);
        std::string path, kind, w, h;
        // A line with fewer columns leaves the later strings empty, so without a kind it is
        // skipped.
        std::getline(s, path, '\t');
        std::getline(s, kind, '\t');
        std::getline(s, w, '\t');
        std::getline(s, h, '\t');
        // The filter is a plain substring of the path, and an empty one lets everything through.
        if (kind == "picture" && (only.empty() || path.find(only) != std::string::npos))
            pictures.push_back({path, w + "x" + h});
    }
    std::sort(pictures.begin(), pictures.end());
    fs::create_directories(outDir);
    const int cols = 10, rows = 7, cw = 150, ch = 170, pad = 6;
    int sheetNo = 0;
    // With no matches this loop does not run, and the result is still 0.
    for (size_t start = 0; start < pictures.size(); start += cols * rows) {
        Canvas sheet(cols * cw, rows * ch, rgb(250, 250, 252));
        for (size_t i = start; i < std::min(pictures.size(), start + cols * rows); ++i) {
            int k = static_cast<int>(i - start);
            // Cells fill row by row: k = 23 is column 3, row 2, so its corner is at (450, 340).
            float x = static_cast<float>((k % cols) * cw), y = static_cast<float>((k / cols) * ch);
            // A checkerboard shows what is transparent.
            for (int ty = 0; ty < 6; ++ty)
                for (int tx = 0; tx < 6; ++tx)
                    sheet.fill(roundRect(x + pad + tx * 23, y + pad + ty * 20, 23, 20, 0),
                               (tx + ty) % 2 ? rgb(225, 225, 232) : rgb(245, 245, 250));
            Canvas pic = load(fs::path(pack) / pictures[i].first);
            // The box is 138 by 120, exactly the area of the 6 by 6 checkerboard. A picture that
            // did not load leaves the bare board above its caption.
            if (pic.width() > 0) sheet.drawFit(pic, {x + pad, y + pad, x + cw - pad, y + 126});
            std::string name = pictures[i].first;
            if (name.rfind("image/", 0) == 0) name = name.substr(6);
            // The width limit of 142 leaves 4 pixels on either side; long paths are shrunk to fit.
            Canvas t1 = painter.fittedText("sans", 13, cw - 8, name, rgb(30, 30, 40));
            Canvas t2 =
                painter.fittedText("sans", 11, cw - 8, pictures[i].second, rgb(110, 110, 130));
            sheet.draw(t1, x + (cw - t1.width()) / 2.0f, y + 130);
            sheet.draw(t2, x + (cw - t2.width()) / 2.0f, y + 150);
        }
        char file[64];
        // Incremented before use, so names start at sheet-01.png and the counter ends as the
        // number of sheets.
        std::snprintf(file, sizeof file, "sheet-%02d.png", ++sheetNo);
        std::string err;
        if (!savePicture(sheet, (fs::path(outDir) / file).string(), err)) {
            std::cerr << "sheet: " << err << "\n";
            return 1;
        }
    }
    std::cout << "sheet: " << pictures.size() << " pictures on " << sheetNo << " sheets in "
              << outDir << "\n";
    return 0;
}

}  // namespace assetgen
