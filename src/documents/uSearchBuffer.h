#pragma once
// What the search engine needs of a text buffer: its length, a read of a
// range and an in-place replacement. Positions are 0-based characters.
#include <QString>

class ISearchBuffer {
public:
    virtual ~ISearchBuffer() = default;
    virtual int Length() const = 0;
    virtual QString Read(int start, int count) const = 0;
    // Replaces Count characters at Start; false when the buffer refused.
    virtual bool Replace(int start, int count, const QString &text) = 0;
};

// A buffer over a plain string, for callers that search text they hold.
class TStringSearchBuffer : public ISearchBuffer {
public:
    explicit TStringSearchBuffer(QString text = {}) : m_text(std::move(text)) {}
    int Length() const override { return int(m_text.size()); }
    QString Read(int start, int count) const override { return m_text.mid(start, count); }
    bool Replace(int start, int count, const QString &text) override
    {
        if (start < 0 || count < 0 || start + count > m_text.size())
            return false;
        m_text.replace(start, count, text);
        return true;
    }
    const QString &Text() const { return m_text; }

private:
    QString m_text;
};
