/*
 * Cuts the README down to its part for users, turns that Markdown into HTML through QTextDocument,
 * and saves the page through QSaveFile.
 */
#include "app/HelpPage.h"

#include "core/Log.h"

#include <QDir>
#include <QFile>
#include <QSaveFile>
#include <QStringList>
#include <QTextDocument>

namespace HelpPage {

namespace {

const QLatin1String userSection("## Using Zentalo");
const QLatin1String developerSection("## Development");
const QLatin1String pageFileName("Help.html");

} // namespace

QString userPart(const QString& readme)
{
    // Lines before the first "## " heading are kept; any other heading there starts skipping, and
    // "Using Zentalo" resumes keeping for good. Example: "# Title", "intro", "## Install"
    // (skipped), "## Using Zentalo", "## Tips" (kept), "## Development" (stops).
    enum class Part { opening, skipped, forUsers };
    Part part = Part::opening;
    QStringList kept;
    for (const QString& line : readme.split(u'\n')) {
        if (line.startsWith(QLatin1String("## "))) {
            // Trimming lets a heading with trailing spaces or a CRLF's '\r' still match.
            const QString heading = line.trimmed();
            if (heading == developerSection)
                break;
            if (heading == userSection)
                part = Part::forUsers;
            else if (part == Part::opening)
                part = Part::skipped;
        }
        if (part != Part::skipped)
            kept.append(line);
    }
    return kept.join(u'\n');
}

QString html(const QString& readme, const QString& title)
{
    QTextDocument document;
    document.setMarkdown(userPart(readme));
    document.setMetaInformation(QTextDocument::DocumentTitle, title);
    return document.toHtml();
}

std::optional<QString> write(const QString& readmePath, const QString& folder, const QString& title)
{
    QFile readme(readmePath);
    if (!readme.open(QIODevice::ReadOnly)) {
        Log::error(QStringLiteral("Help: can't read %1: %2").arg(readmePath, readme.errorString()));
        return std::nullopt;
    }
    const QByteArray page = html(QString::fromUtf8(readme.readAll()), title).toUtf8();
    // mkpath also succeeds when the folder already exists.
    if (!QDir().mkpath(folder)) {
        Log::error(QStringLiteral("Help: can't make the folder %1").arg(folder));
        return std::nullopt;
    }
    const QString path = QDir(folder).filePath(pageFileName);
    QSaveFile file(path);
    // QSaveFile writes to a temporary file that commit renames into place, so a failure at any
    // step leaves an earlier Help.html unchanged.
    if (!file.open(QIODevice::WriteOnly) || file.write(page) != page.size() || !file.commit()) {
        Log::error(QStringLiteral("Help: can't write %1: %2").arg(path, file.errorString()));
        return std::nullopt;
    }
    return path;
}

} // namespace HelpPage
