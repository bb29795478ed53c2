"""Builds the ONNX graph of a TensorFlow Lite person-segmentation model.

Activations are kept in NCHW order. The graph takes the program's input, RGB
planes scaled to -1..1, and turns it back into the 0..1 range the model was
trained on before the first layer."""
import numpy as np
import onnx
from onnx import TensorProto, helper, numpy_helper

import tflite_reader as tfl


def same_pads(size, kernel, stride, dilation):
    """Before and after padding of SAME: the odd pixel goes after."""
    out = -(-size // stride)
    effective = (kernel - 1) * dilation + 1
    total = max((out - 1) * stride + effective - size, 0)
    return total // 2, total - total // 2


class Builder:
    def __init__(self, model):
        self.model = model
        self.nodes = []
        self.initializers = []
        self.names = {}
        self.constants = {}
        self.count = 0

    def fresh(self, stem):
        self.count += 1
        return f"{stem}_{self.count}"

    def const(self, array, stem="c"):
        name = self.fresh(stem)
        self.initializers.append(numpy_helper.from_array(np.asarray(array), name))
        return name

    def node(self, op, inputs, stem, **attrs):
        out = self.fresh(stem)
        self.nodes.append(helper.make_node(op, inputs, [out], **attrs))
        return out

    def value(self, index):
        """A constant tensor's values, or None for an activation."""
        if index in self.constants:
            return self.constants[index]
        data = self.model.tensors[index].data
        return None if data is None else data.astype(np.float32) if data.dtype == np.float16 else data

    def activation(self, name, kind):
        if kind is None:
            return name
        if kind == "RELU":
            return self.node("Relu", [name], "relu")
        if kind == "RELU6":
            return self.node("Clip", [name, self.const(np.float32(0)), self.const(np.float32(6))], "relu6")
        raise ValueError(f"unsupported fused activation {kind}")

    def operand(self, index):
        """An ADD or MUL operand: activations by name, constants as NCHW."""
        data = self.value(index)
        if data is None:
            return self.names[index]
        data = data.astype(np.float32)
        if data.ndim == 4:
            data = data.transpose(0, 3, 1, 2)
        elif data.ndim == 1:
            data = data.reshape(1, -1, 1, 1)
        return self.const(data)

    def convert(self, op):
        m = self.model
        shape_in = m.tensors[op.inputs[0]].shape
        x = self.names.get(op.inputs[0])
        code = op.code
        if code == "DEQUANTIZE":
            self.constants[op.outputs[0]] = m.tensors[op.inputs[0]].data.astype(np.float32)
            return
        if code in ("CONV_2D", "DEPTHWISE_CONV_2D"):
            o = tfl.conv_options(op) if code == "CONV_2D" else tfl.depthwise_options(op)
            w = self.value(op.inputs[1])
            kh, kw = w.shape[1], w.shape[2]
            if code == "CONV_2D":
                weight, group = w.transpose(0, 3, 1, 2), 1
            else:
                weight, group = w.transpose(3, 0, 1, 2), shape_in[3]
            pads = [0, 0, 0, 0]
            if o["padding"] == "SAME":
                top, bottom = same_pads(shape_in[1], kh, o["stride_h"], o["dilation_h"])
                left, right = same_pads(shape_in[2], kw, o["stride_w"], o["dilation_w"])
                pads = [top, left, bottom, right]
            inputs = [x, self.const(weight.astype(np.float32), "w")]
            if len(op.inputs) > 2 and op.inputs[2] >= 0:
                inputs.append(self.const(self.value(op.inputs[2]).astype(np.float32), "b"))
            y = self.node("Conv", inputs, "conv", kernel_shape=[kh, kw], strides=[o["stride_h"], o["stride_w"]],
                          dilations=[o["dilation_h"], o["dilation_w"]], pads=pads, group=group)
            y = self.activation(y, o["activation"])
        elif code == "Convolution2DTransposeBias":
            o = tfl.transpose_conv_options(op)
            w = self.value(op.inputs[1])  # [out, kh, kw, in]
            kh, kw = w.shape[1], w.shape[2]
            out_shape = m.tensors[op.outputs[0]].shape
            pads = [0, 0, 0, 0]
            if o["padding"] == "SAME":
                th = max((shape_in[1] - 1) * o["stride_h"] + kh - out_shape[1], 0)
                tw = max((shape_in[2] - 1) * o["stride_w"] + kw - out_shape[2], 0)
                pads = [th // 2, tw // 2, th - th // 2, tw - tw // 2]
            y = self.node("ConvTranspose", [x, self.const(w.transpose(3, 0, 1, 2).astype(np.float32), "w"),
                                            self.const(self.value(op.inputs[2]).astype(np.float32), "b")],
                          "deconv", kernel_shape=[kh, kw], strides=[o["stride_h"], o["stride_w"]], pads=pads)
        elif code == "AVERAGE_POOL_2D":
            o = tfl.pool_options(op)
            if (o["filter_h"], o["filter_w"]) != (shape_in[1], shape_in[2]) or o["padding"] != "VALID":
                raise ValueError("only global average pooling is supported")
            y = self.activation(self.node("GlobalAveragePool", [x], "pool"), o["activation"])
        elif code in ("ADD", "MUL"):
            a, b = self.operand(op.inputs[0]), self.operand(op.inputs[1])
            y = self.node("Add" if code == "ADD" else "Mul", [a, b], code.lower())
            y = self.activation(y, tfl.activation_option(op))
        elif code == "RELU":
            y = self.node("Relu", [x], "relu")
        elif code == "LOGISTIC":
            y = self.node("Sigmoid", [x], "sigmoid")
        elif code == "HARD_SWISH":
            gate = self.node("HardSigmoid", [x], "hsig", alpha=1.0 / 6.0, beta=0.5)
            y = self.node("Mul", [x, gate], "hswish")
        elif code == "RESIZE_BILINEAR":
            o = tfl.resize_options(op)
            size = [int(v) for v in self.value(op.inputs[1])]
            mode = "half_pixel" if o["half_pixel_centers"] else "align_corners" if o["align_corners"] else "asymmetric"
            sizes = np.array([shape_in[0], shape_in[3], size[0], size[1]], np.int64)
            y = self.node("Resize", [x, self.const(np.zeros(0, np.float32), "roi"),
                                     self.const(np.zeros(0, np.float32), "scales"), self.const(sizes, "sizes")],
                          "resize", mode="linear", coordinate_transformation_mode=mode)
        else:
            raise ValueError(f"unsupported operator {code}")
        self.names[op.outputs[0]] = y

    def build(self):
        m = self.model
        (first,) = m.inputs
        (last,) = m.outputs
        scaled = self.node("Mul", ["input", self.const(np.float32(0.5))], "scale")
        self.names[first] = self.node("Add", [scaled, self.const(np.float32(0.5))], "shift")
        for op in m.operators:
            self.convert(op)
        self.nodes.append(helper.make_node("Identity", [self.names[last]], ["output"]))
        dims = ["batch_size", 3, "height", "width"]
        graph = helper.make_graph(
            self.nodes, "person_segmentation",
            [helper.make_tensor_value_info("input", TensorProto.FLOAT, dims)],
            [helper.make_tensor_value_info("output", TensorProto.FLOAT, ["batch_size", 1, "height", "width"])],
            self.initializers)
        model = helper.make_model(graph, opset_imports=[helper.make_opsetid("", 11)],
                                  producer_name="zevo tflite-to-onnx")
        model.ir_version = 6
        onnx.checker.check_model(model)
        return model


def convert(data):
    return Builder(tfl.Model(data)).build()
