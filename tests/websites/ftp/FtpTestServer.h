#pragma once
// Starts a test FTP server on 127.0.0.1 with a temporary root and one user,
// for as long as the object lives: pyftpdlib (tests/websites/ftp/ftpserver.py)
// or, with `scripted`, the raw-bytes server (scriptedserver.py).

#include <QProcess>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <memory>

class FtpTestServer
{
public:
    struct Options
    {
        QString syst;          // SYST reply to give instead of the usual one
        QByteArray listing;    // exact bytes every LIST sends
        bool lf = false;       // replies end with a bare LF
        bool multiline = false; // the login reply spans three lines
        int throttle = 0;      // data connection speed limit, bytes per second
        QString fail426;       // a RETR of a name holding this fails with "426"
        QString failStor;      // a STOR of a name holding this is cut off, "426"
        bool rejectChmod = false; // SITE CHMOD answers "500"
        bool scripted = false; // the raw-bytes server instead of pyftpdlib; it knows:
        bool latin1 = false;   //   FEAT without UTF8
        bool split = false;    //   replies cut into pieces, another cut per connection
        bool listingBytewise = false; // LIST data one byte per write
    };

    explicit FtpTestServer(const Options &options);
    FtpTestServer();
    ~FtpTestServer();

    // Empty when the server is running, else what went wrong.
    QString error() const { return m_error; }
    quint16 port() const { return m_port; }
    QString root() const { return m_root.path(); }
    QString path(const QString &name) const { return m_root.filePath(name); }
    // Ends the server at once, dropping every connection.
    void kill();

    static QString user() { return QStringLiteral("webmaster"); }
    static QString password() { return QStringLiteral("S3cret-pa55"); }
    static QString scriptPath();
    static QString scriptedServerPath();

private:
    QTemporaryDir m_root;
    QTemporaryDir m_work;
    QProcess m_process;
    quint16 m_port = 0;
    QString m_error;
};
