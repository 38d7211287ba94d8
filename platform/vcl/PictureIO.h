// Writing a picture as a BMP, JPEG or PNG file. A save either replaces the target
// with the complete new file or leaves everything as it was: the data goes
// to a temporary file beside the target, renamed over it only at the end.
// Failures raise rtl::Exception with the platform's German texts.
#pragma once

#include <QImage>
#include <QString>

namespace vcl {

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
