#pragma once

#include "package/client/IOXLRecords.h"
#include "raster/Geometry.h"
#include "raster/RColor.h"

// Scale and skew 16.16 to plain numbers, translation twips to pixels, and back.
void ConvertMATRIXtoOXLMatrix(const MATRIX& m, egrt::COXMatrix& out);
void ConvertOXLMatrixtoMATRIX(const egrt::COXMatrix& m, MATRIX& out);
// The colour and its alpha as a fraction of 255.
void ConvertSRGBtoOXLColor(const SRGB& color, egrt::COXColor& out, egrt::COXReal& alpha);
void ConvertOXLColortoSRGB(const egrt::COXColor& color, const egrt::COXReal& alpha, SRGB& out);
