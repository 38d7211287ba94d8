// Writing a picture as a BMP, JPEG or PNG file. A save either replaces the target
// with the complete new file or leaves everything as it was: the data goes
// to a temporary file beside the target, renamed over it only at the end.
// Failures raise rtl::Exception with the platform's German texts.
#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QImage>
#include <QString>

#include <optional>
#include <span>

namespace vcl {

// Replaces fileName by data as a whole, or leaves the target and its folder
// as they were (no temporary file stays behind). Raises rtl::Exception
// "Datei ... kann nicht erstellt werden." with the system's reason.
void WriteFileAtomically(const QString &fileName, const QByteArray &data);
// The same for data that comes in parts, so a large file need not be joined
// in memory first.
void WriteFileAtomically(const QString &fileName, std::span<const QByteArrayView> parts);

// Raises that message for fileName (made absolute) with reason.
[[noreturn]] void RaiseCreateError(const QString &fileName, const QString &reason);

// The steps of that write. A test makes one fail with a system error code,
// as a full disk or a lost device would, also where permissions prove
// nothing (as root).
enum class TFileStep { Open, Write, Commit };
struct TFileFault {
    TFileStep step;
    qint64 afterBytes = 0; // Write: bytes that reach the file before it fails
    int error = 0;         // errno value
};
void SetFileFault(std::optional<TFileFault> fault);

// Uncompressed Windows BMP, 24 bits per pixel, which keeps every colour of
// an opaque picture exactly.
void WriteBmp(const QImage &picture, const QString &fileName);

// Colour JFIF file from a 24-bit copy of the picture: libjpeg's default
// parameters, baseline tables at the given quality, sequential.
void WriteJpeg(const QImage &picture, const QString &fileName, int quality);

// PNG, 8 bits per channel RGB without alpha: every pixel of an opaque
// picture exactly, losslessly compressed.
void WritePng(const QImage &picture, const QString &fileName);

} // namespace vcl
