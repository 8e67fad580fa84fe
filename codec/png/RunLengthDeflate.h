#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

// A zlib stream of `data` coded as zlib's run-length strategy codes it: literals, and repeats of
// the byte before (matches at distance 1 only), in blocks of Huffman codes built for each block
// (or fixed codes, or stored bytes, whichever is smallest). Made for the filtered rows of small
// images, where zlib spends most of a conversion in its general machinery: the same kind of
// output for about a fifth of the instructions.
std::vector<uint8_t> runLengthZlib(const uint8_t *data, std::size_t size);
