"""A small reference interpreter of the TensorFlow Lite operators of the
person-segmentation model, in plain numpy and NHWC order, to check the
converted graph against."""
import numpy as np

import tflite_reader as tfl
from convert import same_pads


def pad_same(x, kh, kw, o):
    top, bottom = same_pads(x.shape[1], kh, o["stride_h"], o["dilation_h"])
    left, right = same_pads(x.shape[2], kw, o["stride_w"], o["dilation_w"])
    return np.pad(x, ((0, 0), (top, bottom), (left, right), (0, 0)))


def windows(x, kh, kw, o, out_h, out_w):
    """Yields (i, j, slice of x) for each kernel tap."""
    sh, sw, dh, dw = o["stride_h"], o["stride_w"], o["dilation_h"], o["dilation_w"]
    for i in range(kh):
        for j in range(kw):
            yield i, j, x[:, i * dh:i * dh + (out_h - 1) * sh + 1:sh, j * dw:j * dw + (out_w - 1) * sw + 1:sw, :]


def out_size(size, k, s, d, padding):
    if padding == "SAME":
        return -(-size // s)
    return (size - (k - 1) * d - 1) // s + 1


def activation(x, kind):
    if kind == "RELU":
        return np.maximum(x, 0)
    if kind == "RELU6":
        return np.clip(x, 0, 6)
    return x


def conv(x, w, b, o, depthwise):
    kh, kw = w.shape[1], w.shape[2]
    out_h = out_size(x.shape[1], kh, o["stride_h"], o["dilation_h"], o["padding"])
    out_w = out_size(x.shape[2], kw, o["stride_w"], o["dilation_w"], o["padding"])
    if o["padding"] == "SAME":
        x = pad_same(x, kh, kw, o)
    channels = w.shape[0] if not depthwise else w.shape[3]
    y = np.zeros((x.shape[0], out_h, out_w, channels), np.float64)
    for i, j, patch in windows(x, kh, kw, o, out_h, out_w):
        if depthwise:
            y += np.repeat(patch, o["multiplier"], axis=3) * w[0, i, j, :]
        else:
            y += patch @ w[:, i, j, :].T
    if b is not None:
        y += b
    return activation(y, o["activation"])


def resize_bilinear(x, size, half_pixel):
    def taps(n_in, n_out):
        scale = n_in / n_out
        pos = (np.arange(n_out) + 0.5) * scale - 0.5 if half_pixel else np.arange(n_out) * scale
        low = np.floor(pos)
        frac = pos - low
        lo = np.clip(low, 0, n_in - 1).astype(int)
        hi = np.clip(low + 1, 0, n_in - 1).astype(int)
        return lo, hi, frac

    ylo, yhi, yf = taps(x.shape[1], size[0])
    xlo, xhi, xf = taps(x.shape[2], size[1])
    top = x[:, ylo] + (x[:, yhi] - x[:, ylo]) * yf[None, :, None, None]
    return top[:, :, xlo] + (top[:, :, xhi] - top[:, :, xlo]) * xf[None, None, :, None]


def transpose_conv(x, w, b, o):
    # Kernel equal to the stride: every input pixel paints its own block.
    kh, kw = w.shape[1], w.shape[2]
    if (kh, kw) != (o["stride_h"], o["stride_w"]):
        raise ValueError("only a kernel equal to the stride is supported")
    n, h, wd, _ = x.shape
    y = np.zeros((n, h * kh, wd * kw, w.shape[0]), np.float64)
    for i in range(kh):
        for j in range(kw):
            y[:, i::kh, j::kw, :] = x @ w[:, i, j, :].T
    return y + b


def run(model, image_nhwc):
    values = {}

    def get(index):
        if index in values:
            return values[index]
        data = model.tensors[index].data
        return data.astype(np.float64)

    (first,) = model.inputs
    values[first] = image_nhwc.astype(np.float64)
    for op in model.operators:
        c = op.code
        if c == "DEQUANTIZE":
            y = get(op.inputs[0])
        elif c == "CONV_2D":
            y = conv(get(op.inputs[0]), get(op.inputs[1]), get(op.inputs[2]), tfl.conv_options(op), False)
        elif c == "DEPTHWISE_CONV_2D":
            y = conv(get(op.inputs[0]), get(op.inputs[1]), get(op.inputs[2]), tfl.depthwise_options(op), True)
        elif c == "AVERAGE_POOL_2D":
            o = tfl.pool_options(op)
            y = activation(get(op.inputs[0]).mean(axis=(1, 2), keepdims=True), o["activation"])
        elif c == "ADD":
            y = activation(get(op.inputs[0]) + get(op.inputs[1]), tfl.activation_option(op))
        elif c == "MUL":
            y = activation(get(op.inputs[0]) * get(op.inputs[1]), tfl.activation_option(op))
        elif c == "RELU":
            y = np.maximum(get(op.inputs[0]), 0)
        elif c == "LOGISTIC":
            y = 0.5 * (1.0 + np.tanh(0.5 * get(op.inputs[0])))  # the logistic, without overflow
        elif c == "HARD_SWISH":
            x = get(op.inputs[0])
            y = x * np.clip(x + 3, 0, 6) / 6
        elif c == "RESIZE_BILINEAR":
            o = tfl.resize_options(op)
            y = resize_bilinear(get(op.inputs[0]), [int(v) for v in get(op.inputs[1])], o["half_pixel_centers"])
        elif c == "Convolution2DTransposeBias":
            y = transpose_conv(get(op.inputs[0]), get(op.inputs[1]), get(op.inputs[2]),
                               tfl.transpose_conv_options(op))
        else:
            raise ValueError(f"unsupported operator {c}")
        values[op.outputs[0]] = y
    (last,) = model.outputs
    return values[last]
