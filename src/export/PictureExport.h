// A picture as vector drawing: on any painter, as an SVG file, as a PDF file.
#pragma once

#include <QRectF>
#include <QString>

class QPainter;
namespace vcl {
class TImage;
}

// Paints target's picture into rect on painter: a plot as the vector operations of its last Draw (same title, same
// model), any other picture as its bitmap. rect has the picture's aspect (the caller fits it).
void PaintPicture(QPainter &painter, vcl::TImage *target, const QRectF &rect);

// SVG (view box = picture size) and PDF (one page of the picture's size/aspect) files, written atomically; failures
// raise rtl::Exception with "Datei \"%s\" kann nicht erstellt werden. %s" like the BMP/JPEG writers.
void WriteSvg(vcl::TImage *target, const QString &fileName);
void WritePdf(vcl::TImage *target, const QString &fileName);
