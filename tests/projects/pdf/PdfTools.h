#pragma once

#include <QImage>
#include <QProcess>
#include <QStandardPaths>
#include <QString>
#include <QStringList>

// The poppler command-line tools, through which the tests read back the PDF files they wrote.
namespace PdfTools {

inline bool available()
{
    for (const char* tool : {"pdfinfo", "pdffonts", "pdftotext", "pdftoppm"}) {
        if (QStandardPaths::findExecutable(QString::fromLatin1(tool)).isEmpty())
            return false;
    }
    return true;
}

// The tool's standard output; empty when it fails.
inline QString run(const QString& tool, const QStringList& arguments)
{
    QProcess process;
    process.start(tool, arguments);
    if (!process.waitForFinished(60000) || process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0)
        return {};
    return QString::fromUtf8(process.readAllStandardOutput());
}

// The value of one "Name: value" line of pdfinfo.
inline QString info(const QString& pdf, const QString& name)
{
    for (const QString& line : run(QStringLiteral("pdfinfo"), {pdf}).split(u'\n')) {
        if (line.startsWith(name + u':'))
            return line.mid(name.size() + 1).trimmed();
    }
    return {};
}

struct Font {
    QString name;
    bool embedded = false;
};

// The fonts pdffonts lists, read by the column positions its dashed line gives.
inline QList<Font> fonts(const QString& pdf)
{
    const QStringList lines = run(QStringLiteral("pdffonts"), {pdf}).split(u'\n', Qt::SkipEmptyParts);
    if (lines.size() < 2)
        return {};
    QList<qsizetype> columns{0};
    for (qsizetype index = 1; index < lines[1].size(); ++index) {
        if (lines[1][index] == u'-' && lines[1][index - 1] == u' ')
            columns.append(index);
    }
    QList<Font> found;
    for (qsizetype row = 2; row < lines.size() && columns.size() > 4; ++row) {
        const QString& line = lines[row];
        Font font;
        font.name = line.mid(0, columns[1]).trimmed();
        font.embedded = line.mid(columns[3], columns[4] - columns[3]).trimmed() == QStringLiteral("yes");
        found.append(font);
    }
    return found;
}

// The text of one page (1-based), or of every page for 0.
inline QString text(const QString& pdf, int page = 0)
{
    QStringList arguments;
    if (page > 0)
        arguments << QStringLiteral("-f") << QString::number(page) << QStringLiteral("-l") << QString::number(page);
    arguments << pdf << QStringLiteral("-");
    return run(QStringLiteral("pdftotext"), arguments);
}

// One page (1-based) rendered at 72 dpi, one pixel per PDF point.
inline QImage render(const QString& pdf, int page, const QString& outputStem)
{
    run(QStringLiteral("pdftoppm"), {QStringLiteral("-png"), QStringLiteral("-r"), QStringLiteral("72"),
                                     QStringLiteral("-f"), QString::number(page), QStringLiteral("-l"),
                                     QString::number(page), QStringLiteral("-singlefile"), pdf, outputStem});
    return QImage(outputStem + QStringLiteral(".png"));
}

} // namespace PdfTools
