// The demonstrations behind the menu options.
#pragma once

// Option 1: samples one period of a sine and rebuilds it by sinc interpolation.
void SamplingTheorem1D();
