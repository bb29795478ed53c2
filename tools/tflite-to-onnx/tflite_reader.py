"""A reader of the parts of the TensorFlow Lite flat-buffer format that the
person-segmentation model uses, written against the format's schema."""
import struct

import flatbuffers
import numpy as np
from flatbuffers.table import Table

# Operator codes of the format.
OPS = {0: "ADD", 1: "AVERAGE_POOL_2D", 3: "CONV_2D", 4: "DEPTHWISE_CONV_2D", 6: "DEQUANTIZE",
       14: "LOGISTIC", 18: "MUL", 19: "RELU", 23: "RESIZE_BILINEAR", 32: "CUSTOM", 117: "HARD_SWISH"}
DTYPES = {0: np.float32, 1: np.float16, 2: np.int32, 3: np.uint8, 4: np.int64}
PADDING = {0: "SAME", 1: "VALID"}
ACTIVATIONS = {0: None, 1: "RELU", 3: "RELU6"}


class T:
    """One table: fields by their number in the schema."""

    def __init__(self, buf, pos):
        self.t = Table(buf, pos)

    def _off(self, field):
        return self.t.Offset(4 + 2 * field)

    def scalar(self, field, fmt, default=0):
        o = self._off(field)
        if o == 0:
            return default
        return struct.unpack_from("<" + fmt, self.t.Bytes, self.t.Pos + o)[0]

    def string(self, field):
        o = self._off(field)
        return self.t.String(self.t.Pos + o).decode() if o else None

    def table(self, field):
        o = self._off(field)
        return T(self.t.Bytes, self.t.Indirect(self.t.Pos + o)) if o else None

    def vector_len(self, field):
        o = self._off(field)
        return self.t.VectorLen(o) if o else 0

    def tables(self, field):
        o = self._off(field)
        if not o:
            return []
        start = self.t.Vector(o)
        return [T(self.t.Bytes, self.t.Indirect(start + 4 * i)) for i in range(self.t.VectorLen(o))]

    def scalars(self, field, dtype):
        o = self._off(field)
        if not o:
            return np.zeros(0, dtype)
        start = self.t.Vector(o)
        n = self.t.VectorLen(o)
        return np.frombuffer(self.t.Bytes, dtype, n, start).copy()


class Tensor:
    def __init__(self, t, buffers):
        self.shape = [int(v) for v in t.scalars(0, np.int32)]
        self.dtype = DTYPES[t.scalar(1, "b")]
        self.name = t.string(3)
        data = buffers[t.scalar(2, "I")]
        self.data = None
        if len(data):
            self.data = np.frombuffer(data.tobytes(), self.dtype).reshape(self.shape).copy()


class Operator:
    def __init__(self, t, codes):
        self.code = codes[t.scalar(0, "I")]
        self.inputs = [int(v) for v in t.scalars(1, np.int32)]
        self.outputs = [int(v) for v in t.scalars(2, np.int32)]
        self.options = t.table(4)
        self.custom = t.scalars(5, np.uint8).tobytes()


class Model:
    def __init__(self, data):
        buf = bytearray(data)
        root = T(buf, flatbuffers.encode.Get(flatbuffers.packer.uoffset, buf, 0))
        codes = []
        for c in root.tables(1):
            builtin = max(c.scalar(0, "b"), c.scalar(3, "i"))
            name = OPS.get(builtin)
            if name is None:
                raise ValueError(f"unsupported operator code {builtin}")
            if name == "CUSTOM":
                name = c.string(1)
            codes.append(name)
        buffers = [b.scalars(0, np.uint8) for b in root.tables(4)]
        graph = root.tables(2)[0]
        self.tensors = [Tensor(t, buffers) for t in graph.tables(0)]
        self.inputs = [int(v) for v in graph.scalars(1, np.int32)]
        self.outputs = [int(v) for v in graph.scalars(2, np.int32)]
        self.operators = [Operator(o, codes) for o in graph.tables(3)]


def conv_options(op):
    o = op.options
    return dict(padding=PADDING[o.scalar(0, "b")], stride_w=o.scalar(1, "i"), stride_h=o.scalar(2, "i"),
                activation=ACTIVATIONS[o.scalar(3, "b")], dilation_w=o.scalar(4, "i", 1),
                dilation_h=o.scalar(5, "i", 1))


def depthwise_options(op):
    o = op.options
    return dict(padding=PADDING[o.scalar(0, "b")], stride_w=o.scalar(1, "i"), stride_h=o.scalar(2, "i"),
                multiplier=o.scalar(3, "i"), activation=ACTIVATIONS[o.scalar(4, "b")],
                dilation_w=o.scalar(5, "i", 1), dilation_h=o.scalar(6, "i", 1))


def pool_options(op):
    o = op.options
    return dict(padding=PADDING[o.scalar(0, "b")], stride_w=o.scalar(1, "i"), stride_h=o.scalar(2, "i"),
                filter_w=o.scalar(3, "i"), filter_h=o.scalar(4, "i"), activation=ACTIVATIONS[o.scalar(5, "b")])


def activation_option(op):
    return ACTIVATIONS[op.options.scalar(0, "b")] if op.options else None


def resize_options(op):
    o = op.options
    return dict(align_corners=bool(o.scalar(2, "B")), half_pixel_centers=bool(o.scalar(3, "B")))


def transpose_conv_options(op):
    # The custom operator's options are its parameter record: padding
    # (1 same, 2 valid), stride width, stride height, as 32-bit integers.
    padding, stride_w, stride_h = struct.unpack_from("<iii", op.custom, 0)
    return dict(padding={1: "SAME", 2: "VALID"}[padding], stride_w=stride_w, stride_h=stride_h)
