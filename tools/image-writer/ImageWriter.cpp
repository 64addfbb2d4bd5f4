#include "ImageWriter.h"

#include <QDir>

#include <cstdio>

int writeImages(int argc, char** argv, const char* programName, const std::vector<NamedImage>& images)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s <output folder>\n", programName);
        return 2;
    }
    const QDir folder(QString::fromLocal8Bit(argv[1]));
    if (!folder.exists() && !QDir().mkpath(folder.path())) {
        std::fprintf(stderr, "cannot create %s\n", argv[1]);
        return 1;
    }
    for (const auto& [name, draw] : images) {
        const QString path = folder.filePath(name + QStringLiteral(".png"));
        if (!draw().save(path)) {
            std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
            return 1;
        }
    }
    return 0;
}
