#pragma once
// Entry points of the fuzz targets. Each takes arbitrary bytes, feeds them to
// one reader of outside input and checks what must hold for every input. The
// fuzzers call them, and the corpus replay test calls the same functions in
// the normal build, so a fault found once stays found.
#include <QString>

#include <cstddef>
#include <cstdint>
#include <span>

namespace vantorfuzz {

using Entry = void (*)(const uint8_t *data, size_t size);

struct Target
{
    const char *name; // the folder of its seeds in fuzz/corpus and fuzz/crashes
    Entry entry;
};

void FuzzRenderer(const uint8_t *data, size_t size);
void FuzzTokenizer(const uint8_t *data, size_t size);
void FuzzCss(const uint8_t *data, size_t size);
void FuzzFtpListing(const uint8_t *data, size_t size);
void FuzzBvx(const uint8_t *data, size_t size);
void FuzzPalette(const uint8_t *data, size_t size);
void FuzzCompound(const uint8_t *data, size_t size);
void FuzzIni(const uint8_t *data, size_t size);
void FuzzTagText(const uint8_t *data, size_t size);
void FuzzPaths(const uint8_t *data, size_t size);

// Every target, in the order above.
std::span<const Target> AllTargets();

// Reports a broken property and stops the process, so that the fuzzer keeps
// the input and the replay test fails.
[[noreturn]] void Fail(const char *target, const QString &what);

// Writes the bytes to a file of the given name in a private temporary folder
// that lives as long as the process, and returns its path.
QString ScratchFile(const QString &name, const uint8_t *data, size_t size);

} // namespace vantorfuzz
