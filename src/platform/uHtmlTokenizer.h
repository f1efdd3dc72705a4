#pragma once
// A small HTML tokenizer: splits a text into tokens of the kinds that the
// document commands and panels ask about (tag openings, attribute names and
// values, tag closings, script content, comments, text). Every token is at
// least one character long and the tokens cover the text without gaps.
#include <QString>
#include <QStringView>
#include <QVector>

namespace vantor {

enum HtmlTokenKind {
    TokenText = 1,          // text between tags (white space included)
    TokenEntity = 2,        // "&amp;", "&#160;"
    TokenComment = 3,       // "<!-- ... -->"
    TokenDeclaration = 4,   // "<!DOCTYPE ...>", "<?...?>", "<![CDATA[...]]>"
    TokenStartTagOpen = 5,  // "<" and the element name of a start tag
    TokenEndTagOpen = 6,    // "</" and the element name of an end tag
    TokenAspBlock = 7,      // "<% ... %>"
    TokenScriptTagOpen = 8, // "<script" (a SCRIPT start tag)
    TokenEmptyTagClose = 9, // "/>"
    TokenTagClose = 10,     // ">"
    TokenAttributeName = 11,
    TokenTagSeparator = 12, // white space and "=" inside a tag
    TokenTagJunk = 13,      // any other character inside a tag
    TokenAttributeValue = 16, // quoted (with its quotes) or bare value
    TokenScriptContent = 17,  // the text of a SCRIPT element
    TokenStyleContent = 18,   // the text of a STYLE element
};

struct HtmlToken
{
    int kind = TokenText;
    int start = 0;
    int length = 0;
};

QVector<HtmlToken> tokenizeHtml(QStringView text);

// Index of the token that holds position, by binary search; -1 when the
// position lies outside the tokens.
int tokenIndexAt(const QVector<HtmlToken> &tokens, int position);

// True for the kinds that are tag markup whose letter case a tag-case
// conversion changes: element names of start and end tags and attribute names.
bool isTagNameToken(int kind);

} // namespace vantor
