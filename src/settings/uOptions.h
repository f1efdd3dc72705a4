#pragma once
// The options store. Options are not held in memory: every getter opens its
// subkey of the product key and reads one value (its default when absent),
// every setter writes at once. So a change made by one window is seen by all
// others at their next read, and nothing needs saving at exit. Only the
// document-extension and file-filter lists are cached.
#include "uOptionsCatalogue.h"

#include <QObject>
#include <QString>
#include <QStringList>

#include <functional>

#define VANTOR_OPTION_TYPE_Bool bool
#define VANTOR_OPTION_TYPE_Int int
#define VANTOR_OPTION_TYPE_Str QString
#define VANTOR_OPTION_TYPE_Card quint32

#define VANTOR_OPTION_GETTER(name, type) \
    VANTOR_OPTION_TYPE_##type name() const { return Get##type(opt##name); }
#define VANTOR_OPTION_SETTER(name, type) \
    void Set##name(VANTOR_OPTION_TYPE_##type value) { Put(opt##name, value); }
#define VANTOR_OPTION_ACCESS_GS(name, type) VANTOR_OPTION_GETTER(name, type) VANTOR_OPTION_SETTER(name, type)
#define VANTOR_OPTION_ACCESS_F(name, type) VANTOR_OPTION_GETTER(name, type) VANTOR_OPTION_SETTER(name, type)
#define VANTOR_OPTION_ACCESS_G(name, type) VANTOR_OPTION_GETTER(name, type)
#define VANTOR_OPTION_ACCESS_CG(name, type) \
    VANTOR_OPTION_TYPE_##type name() const; VANTOR_OPTION_SETTER(name, type)
#define VANTOR_OPTION_ACCESS_CS(name, type) \
    VANTOR_OPTION_GETTER(name, type) void Set##name(VANTOR_OPTION_TYPE_##type value);
#define VANTOR_OPTION_ACCESSORS(name, type, access, ...) VANTOR_OPTION_ACCESS_##access(name, type)

class TVantorOptions : public QObject
{
public:
    explicit TVantorOptions(QObject *Owner = nullptr);
    ~TVantorOptions() override;

    // One getter and (most) one setter per option of the catalogue, e.g.
    // bool DlgCurrentDir() const / void SetDlgCurrentDir(bool).
    VANTOR_OPTIONS(VANTOR_OPTION_ACCESSORS)

    // Table-driven access by option; the named accessors above use these.
    bool GetBool(TOptionId id) const;
    int GetInt(TOptionId id) const;
    QString GetStr(TOptionId id) const;
    quint32 GetCard(TOptionId id) const;
    void Put(TOptionId id, bool value);
    void Put(TOptionId id, int value);
    void Put(TOptionId id, const QString &value);
    void Put(TOptionId id, quint32 value);
    // The option's default as text (program-folder defaults resolved).
    QString DefaultText(TOptionId id) const;

    // Reopening of last session's documents, off for this run with "/nf".
    void SetReopenForSession(bool Flag) { m_reopenForSession = Flag; }

    // Document extensions (without a dot), cached.
    void LoadDocumentExtensions();
    void SaveDocumentExtensions();
    void GetDocumentExtensions(QStringList &List) const;
    void SetDocumentExtensions(const QStringList &List);
    bool IsDocumentExtension(const QString &Ext) const;

    // File-dialog filters, one line "name=mask,mask" each, cached.
    void LoadFileFilters();
    void SaveFileFilters();
    void GetFileFilters(QStringList &List) const;
    void SetFileFilters(const QStringList &List);
    QString GetFileFilterMask(int Index) const;
    void GetFileFilterCaptions(QStringList &Strings) const;
    // Fired by SetFileFilters after the list was stored.
    std::function<void(QObject *Sender)> OnFileFiltersChanged;

    // Document type (TDocumentType ordinal) per extension.
    int GetFileType(const QString &Ext) const;
    void SetFileType(const QString &Ext, int Type);
    void WriteDefaultFileTypes();

    // Name-and-value lists, one line "name=text" each.
    int GetPublishReplacements(QStringList &List) const;
    void SetPublishReplacements(const QStringList &List);
    int GetServerPaths(QStringList &List) const;
    void SetServerPaths(const QStringList &List);

    // Font groups: one string value per group.
    void GetFontGroupNames(QStringList &List) const;
    QString GetFontGroup(const QString &Name) const;
    void SetFontGroup(const QString &Name, const QString &Text);
    void DeleteFontGroup(const QString &Name);

    // Toolbar definition records under Config\Toolbars\Toolbar<N>.
    int GetToolbarButtonCount(int N) const;
    void SetToolbarButtonCount(int N, int Count);
    QString GetToolbarVisible(int N) const;
    void SetToolbarVisible(int N, const QString &Text);
    QString GetToolbarCaption(int N) const;
    void SetToolbarCaption(int N, const QString &Text);
    QString GetToolbarDockedTo(int N) const;
    void SetToolbarDockedTo(int N, const QString &Text);
    QString GetToolbarDockPos(int N) const;
    void SetToolbarDockPos(int N, const QString &Text);
    QString GetToolbarDockRow(int N) const;
    void SetToolbarDockRow(int N, const QString &Text);
    QString GetToolbarFloatBottom(int N) const;
    void SetToolbarFloatBottom(int N, const QString &Text);
    QString GetToolbarFloatLeft(int N) const;
    void SetToolbarFloatLeft(int N, const QString &Text);
    QString GetToolbarFloatRight(int N) const;
    void SetToolbarFloatRight(int N, const QString &Text);
    QString GetToolbarFloatRightX(int N) const;
    void SetToolbarFloatRightX(int N, const QString &Text);
    QString GetToolbarFloatTop(int N) const;
    void SetToolbarFloatTop(int N, const QString &Text);
    void SetToolbarTabIndex(int N, int Index);
    QString GetToolbarButtonCaption(int N, int M) const;
    void SetToolbarButtonCaption(int N, int M, const QString &Text);
    QString GetToolbarButtonType(int N, int M) const;
    void SetToolbarButtonType(int N, int M, const QString &Text);

    // Generated markup passes through here before it is inserted.
    QString FormatTag(const QString &Text) const { return Text; }
    bool IsWebImageFile(const QString &FileName) const;
    bool IsImageFile(const QString &FileName) const;

    // Set by the main window once its web-sites panel exists: true when a
    // web site is open, with the site's document folder in *Folder.
    std::function<bool(QString *Folder)> OnWebSiteDocumentFolder;

private:
    QString readToolbarText(const QString &key, const QString &value, const QString &missing) const;
    void writeToolbarText(const QString &key, const QString &value, const QString &text);

    bool m_reopenForSession = true;
    QStringList m_fileFilters;
    QStringList m_documentExtensions;
    QString m_fields[3];
};

// The one options object, created at start-up right after VantorReg.
extern TVantorOptions *VantorOptions;

// "HTML Files (*.htm;*.html)" from a filter's name and its masks.
QString FormatFilterCaption(const QString &Name, const QString &Masks);
