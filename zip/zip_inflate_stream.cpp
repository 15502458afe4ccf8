/*
 * Sets zlib up for headerless DEFLATE data and pairs that setup with its release.
 */
#include "zip/zip_inflate_stream.h"

namespace zip {

void InflateStream::End::operator()(z_stream* stream) const {
  inflateEnd(stream);
  delete stream;
}

InflateStream::InflateStream() : stream_(new z_stream()) {
  initialised_ = inflateInit2(stream_.get(), -MAX_WBITS) == Z_OK;
}

}  // namespace zip
