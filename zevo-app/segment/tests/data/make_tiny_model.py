#!/usr/bin/python3
"""Writes the small ONNX models the runtime tests load.

  tiny: input "x" [1, 1, 2, 2] -> Conv (1x1, weight 2, bias 0.5) -> Sigmoid -> "y"
  two-outputs: as tiny, with a second output "z" = the conv before the sigmoid
  no-inputs: a constant [3] -> "y"
"""
import sys

import numpy as np
import onnx
from onnx import TensorProto, helper, numpy_helper


def conv_sigmoid(two_outputs):
    weight = numpy_helper.from_array(np.full((1, 1, 1, 1), 2.0, np.float32), "w")
    bias = numpy_helper.from_array(np.array([0.5], np.float32), "b")
    nodes = [
        helper.make_node("Conv", ["x", "w", "b"], ["conv"]),
        helper.make_node("Sigmoid", ["conv"], ["y"]),
    ]
    outputs = [helper.make_tensor_value_info("y", TensorProto.FLOAT, [1, 1, 2, 2])]
    if two_outputs:
        nodes.append(helper.make_node("Identity", ["conv"], ["z"]))
        outputs.append(helper.make_tensor_value_info("z", TensorProto.FLOAT, [1, 1, 2, 2]))
    inputs = [helper.make_tensor_value_info("x", TensorProto.FLOAT, [1, 1, 2, 2])]
    return helper.make_graph(nodes, "tiny", inputs, outputs, [weight, bias])


def no_inputs():
    value = numpy_helper.from_array(np.array([1.0, 2.0, 3.0], np.float32), "c")
    node = helper.make_node("Constant", [], ["y"], value=value)
    out = helper.make_tensor_value_info("y", TensorProto.FLOAT, [3])
    return helper.make_graph([node], "constant", [], [out])


def main():
    kind, path = sys.argv[1], sys.argv[2]
    graph = {"tiny": lambda: conv_sigmoid(False), "two-outputs": lambda: conv_sigmoid(True),
             "no-inputs": no_inputs}[kind]()
    model = helper.make_model(graph, opset_imports=[helper.make_opsetid("", 11)])
    model.ir_version = 6
    onnx.checker.check_model(model)
    onnx.save(model, path)


if __name__ == "__main__":
    main()
