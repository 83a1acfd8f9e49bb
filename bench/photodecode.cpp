// CPU time of one photo change's decode: the large copy of a demo photo (1128
// x 1688 JPEG, as the installer makes it) loaded for a photo box of 635 x 950
// pixels (1920 x 1080) and of 1269 x 1899 (3840 x 2160), by the saver's
// loader (ui::LoadPictureFile: the stored file's header, then the copy) and
// by Qt's JPEG reader at the same size (the copy alone), in turn. Medians of
// the decodes' CPU times (of the whole process), with their ranges.
//   build/bench/photodecode [rounds over the photos, default 20]
#include "BenchSupport.h"
#include "DemoPhotos.h"
#include "Pictures.h"
#include "ui/Picture.h"

#include <QGuiApplication>
#include <QImageReader>
#include <cstdlib>
#include <ctime>
#include <functional>

namespace {

constexpr int kPhotos = 12;

// The process's CPU time: Qt converts and scales large pictures on threads of
// its own.
double CpuMs() {
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return t.tv_sec * 1e3 + t.tv_nsec / 1e6;
}

// Qt's reader on the copy, at the size the saver's loader asks of it: what
// covers the wanted pixels, never more than the copy has.
QImage QtRead(const std::string& copy, QSize wanted) {
    QImageReader reader(QString::fromStdString(copy), "jpeg");
    const QSize own = reader.size();
    QSize size = own.scaled(wanted, Qt::KeepAspectRatioByExpanding);
    if (size.width() > own.width() || size.height() > own.height()) size = own;
    if (size != own) reader.setScaledSize(size);
    return reader.read();
}

} // namespace

int main(int argc, char** argv) {
    if (!std::getenv("QT_QPA_PLATFORM")) ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
    QGuiApplication app(argc, argv);
    const int rounds = argc > 1 ? std::max(1, std::atoi(argv[1])) : 20;
    std::string pattern = (bench::fs::temp_directory_path() / "tessera-bench-XXXXXX").string();
    if (!::mkdtemp(pattern.data())) return 1;
    const bench::fs::path root = pattern;

    std::vector<std::string> stored, copies;
    for (int n = 1; n <= kPhotos; ++n) {
        const install::StoredPhoto photo = install::MakeDemoStoredPhoto(n);
        const std::string name = (root / bench::Numbered("p", n)).string();
        const std::string copy = name.substr(0, name.size() - 4) + ".jpg";
        if (!install::WriteNewFile(name, photo.photo) ||
            !install::WriteNewFile(copy, photo.largePhoto))
            return 1;
        stored.push_back(name);
        copies.push_back(copy);
    }

    std::printf("CPU per decode of a large copy (1128 x 1688, %d demo photos x %d rounds)\n",
                kPhotos, rounds);
    for (const QSize wanted : {QSize(635, 950), QSize(1269, 1899)}) {
        struct Way {
            const char* name;
            std::function<QImage(int)> load;
            std::vector<double> ms = {};
            QSize size = {};
        } ways[] = {
            {"LoadPictureFile", [&](int i) { return ui::LoadPictureFile(stored[i], wanted); }},
            {"Qt's JPEG reader", [&](int i) { return QtRead(copies[i], wanted); }},
        };
        for (int round = 0; round <= rounds; ++round)
            for (int i = 0; i < kPhotos; ++i)
                for (Way& way : ways) {
                    const double start = CpuMs();
                    const QImage image = way.load(i);
                    const double ms = CpuMs() - start;
                    way.size = image.size();
                    if (round > 0) way.ms.push_back(ms); // the first round warms the caches
                }
        std::printf("box %d x %d:\n", wanted.width(), wanted.height());
        for (const Way& way : ways)
            std::printf("  %-18s %4d x %-4d median %6.2f ms  [%.2f-%.2f]\n", way.name,
                        way.size.width(), way.size.height(), bench::Median(way.ms),
                        *std::min_element(way.ms.begin(), way.ms.end()),
                        *std::max_element(way.ms.begin(), way.ms.end()));
    }
    std::error_code ec;
    bench::fs::remove_all(root, ec);
    return 0;
}
