// The window with the model it maps, made as main() makes them: the model
// first, so that it outlives the window.
#pragma once

#include <model/Calculation.h>
#include <window/URadivon.h>

struct TWindowWithModel {
    model::Calculation model;
    TForm1 form{model};
};
