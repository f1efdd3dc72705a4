#pragma once
// Link and path routines of the renderer: turning the links of a page into
// full addresses or local paths, recognising remote names, temporary files.
#include <QString>
#include <stdexcept>

// A file the renderer was asked to read could not be found or read.
class EInOutError : public std::runtime_error
{
public:
    explicit EInOutError(const QString &message)
        : std::runtime_error(message.toStdString()), m_message(message) {}
    QString Message() const { return m_message; }

private:
    QString m_message;
};

QString TrimBlanks(const QString &s);
bool IsRemoteName(const QString &name);
QString CombineLink(const QString &base, const QString &link);
QString LinkServer(const QString &url);
int PosAfter(const QString &part, const QString &text, int start);
QString LinkFolder(const QString &url);
QString LinkExtension(const QString &url);
QString LinkToLocalPath(const QString &link);
QString FileLinkToPath(const QString &link);
QString ReplaceNoCase(const QString &text, const QString &oldText, const QString &newText);
QString FileAsText(const QString &fileName);
QString TempFolderPath();
QString RendererTempFile();
