// The three standard descriptors as the program was given them. One that is
// closed, or open the wrong way (an input open for writing only, an output for
// reading only), is missing: reading a missing input fails, as does writing a
// missing output, and the console makes of that what it makes of any failed
// read or write.
#pragma once

namespace text {

// Puts a stand-in on each closed standard descriptor, one that fails every
// read and write, so that no descriptor the program opens later (its wake-up
// pipes, a window's connection) takes the place of standard input, output or
// error. Runs once, before anything opens a descriptor; later calls do nothing.
void HoldStandardDescriptors();

// Whether descriptor fd (0, 1 or 2) was missing when they were held.
bool StandardDescriptorMissing(int fd);

}  // namespace text
