#pragma once

#include <QString>

#include <optional>

// Help shows the README's part for users as a web page. Desktops open a Markdown file in a text
// editor, at its top and as plain text, if they open it at all; a web page opens in the browser.
// The page is made again from the README installed with the program at every Help, so it always
// says what that README says.
namespace HelpPage {

// The part of the README for users: its title and opening paragraph, then everything from the
// "Using Zentalo" section up to the "Development" section, which is left out with all after it.
QString userPart(const QString& readme);
// That part as a web page with the title.
QString html(const QString& readme, const QString& title);
// Writes the page made from the README file into the folder (made when missing) as "Help.html";
// its path, or none when the README cannot be read or the page not written (logged).
std::optional<QString> write(const QString& readmePath, const QString& folder, const QString& title);

} // namespace HelpPage
