#!/usr/bin/python3
"""tflite-to-onnx: converts the TensorFlow Lite person-segmentation model into
the ONNX model that zevo-app embeds, and makes reference outputs to check it.

  tflite_to_onnx.py convert MODEL.tflite OUT.onnx
  tflite_to_onnx.py reference MODEL.tflite INPUTS.f32 OUTPUTS.f32 [COUNT [SEED]]

`reference` writes COUNT random inputs (float32, 1x3x256x256 each, -1..1,
the program's scaling) and the outputs of the numpy interpreter for them
(float32, 1x1x256x256 each)."""
import os
import sys

sys.dont_write_bytecode = True  # nothing is written into the source tree
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

import numpy as np  # noqa: E402
import onnx  # noqa: E402

import convert  # noqa: E402
import reference  # noqa: E402
import tflite_reader  # noqa: E402


def main(argv):
    if len(argv) >= 4 and argv[1] == "convert":
        with open(argv[2], "rb") as f:
            model = convert.convert(f.read())
        tmp = argv[3] + ".part"
        onnx.save(model, tmp)
        os.replace(tmp, argv[3])
        return 0
    if len(argv) >= 5 and argv[1] == "reference":
        count = int(argv[5]) if len(argv) > 5 else 2
        seed = int(argv[6]) if len(argv) > 6 else 1
        with open(argv[2], "rb") as f:
            model = tflite_reader.Model(f.read())
        rng = np.random.default_rng(seed)
        inputs = rng.uniform(-1.0, 1.0, (count, 3, 256, 256)).astype(np.float32)
        outputs = []
        for planes in inputs:
            nhwc = (planes.transpose(1, 2, 0)[None].astype(np.float64) + 1.0) / 2.0
            outputs.append(reference.run(model, nhwc).transpose(0, 3, 1, 2).astype(np.float32))
        inputs.tofile(argv[3])
        np.concatenate(outputs).tofile(argv[4])
        return 0
    sys.stderr.write(__doc__)
    return 2


if __name__ == "__main__":
    sys.exit(main(sys.argv))
