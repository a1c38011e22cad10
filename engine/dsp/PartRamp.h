#pragma once

// A straight-line ramp of a part's gain or pan, retargeted at every block.
struct PartRamp
{
    float value;
    float step;
    int countdown;
};
